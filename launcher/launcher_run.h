#pragma once
// The launcher from start to end: check the package, write out the setup program, run it,
// open what it hands back, clean up.

#include "launcher/launcher_host.h"

#include <cstdint>
#include <string>

namespace qvl::launcher {

inline constexpr std::uint32_t kNotInstalledExitCode = 1603;

// Its exit code: setup's own, or 1603 when setup could not be run (a damaged package, a
// folder that cannot be made, setup not started).
std::uint32_t RunLauncher(const LauncherServices& services, const std::string& callerArguments);

} // namespace qvl::launcher
