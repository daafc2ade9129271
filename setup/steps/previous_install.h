#pragma once
// Finding an earlier installation of the product through the Add/Remove
// Programs entries that its upgrade list names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/base/registry_helpers.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"

namespace qvl {

struct PreviousInstall {
    std::string foundProgramName;
    std::string previousFolder;
    std::string previousUninstallString;
    std::string previousUninstallerPath;
    std::string previousUninstallFile;
    std::string externalUpgradeProgram;
    bool Found() const { return !foundProgramName.empty(); }
};

struct UninstallEntry {
    std::string folder; // folder of the uninstall definition file, or empty
    std::string uninstallString, uninstallerPath, uninstallFile;
};

// The two parts of an UninstallString: the uninstaller and its uninstall definition file.
// Entries written before the path was quoted have neither part in quotes; newer ones quote the
// uninstaller, and the file when it holds a blank.
struct UninstallCommand {
    std::string uninstallerPath;
    std::string uninstallFile;
};
// None when the text names no ".EXE".
std::optional<UninstallCommand> SplitUninstallString(std::string_view value);

inline constexpr const char* kUninstallKey =
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\";

// The entry of one product name under one root, read in the product data's view.
UninstallEntry ReadUninstallString(RegistryHelpers& registry, const std::string& name,
                                   uint32_t root);

// The first entry of the upgrade list that is installed with its uninstall
// definition file and folder still in place. installScope 2 looks only at the
// current user's entries.
PreviousInstall FindPreviousInstall(RegistryHelpers& registry, FileSystem& files,
                                    const std::vector<UpgradeEntry>& upgradeList,
                                    int16_t installScope);

} // namespace qvl
