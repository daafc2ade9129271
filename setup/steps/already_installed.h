#pragma once
// Refusing to install a version of the product that is already installed.

#include "setup/base/registry_helpers.h"
#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/settings.h"

#include <optional>

namespace qvl {

inline constexpr const char* kAlreadyInstalledText =
    "This program appears to already have been installed on your computer.  You must first "
    "uninstall the program before you can re-install it.";
inline constexpr const char* kAlreadyInstalledReturnText =
    "This appears to already have been installed on your computer.";

// Looks for this version's Add/Remove Programs entry in the normal view and, on 64-bit
// Windows, the 64-bit view ("/CLEAR" deletes the entries first). The notice that ends the
// program when it is found; none when the install may go on. Leaves the product data's
// registry view selected.
std::optional<Report> CheckAlreadyInstalled(RegistryHelpers& registry,
                                            const SetupSettings& settings, const RunState& run,
                                            bool is64BitWindows);

} // namespace qvl
