#pragma once
// The missing-component window in the running program: shows it, then opens
// the download page, runs the downloader and checks again, or ends.

#include "setup/app/setup_program.h"
#include "setup/definition/settings.h"
#include "setup/environment/platform_info.h"
#include "setup/environment/requirement_checks.h"

namespace qvl::win32 {

AfterComponentWindow OfferMissingComponent(SetupProgram& program, const MissingComponent& component,
                                           const SetupSettings& settings,
                                           const PlatformInfo& platform);

} // namespace qvl::win32
