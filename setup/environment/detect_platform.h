#pragma once
// Filling PlatformInfo from what Windows reports.

#include <string>

#include "setup/environment/platform_info.h"
#include "setup/platform/system_facts.h"

namespace qvl {

// Never fails: a call that fails leaves its fields at zero or empty.
// commandArgs: "/TESTXP64" makes the machine pose as 64-bit Windows XP.
PlatformInfo DetectPlatform(SystemFacts& facts, const std::string& commandArgs);

} // namespace qvl
