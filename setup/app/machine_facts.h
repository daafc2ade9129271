#pragma once
// The machine as the log header reports it, from the platform record.

#include "setup/base/run_state.h"
#include "setup/engine/install_context.h"
#include "setup/environment/platform_info.h"

namespace qvl::win32 {

MachineFacts MachineFactsOf(const PlatformInfo& platform, const RunState& state);

} // namespace qvl::win32
