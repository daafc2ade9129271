#pragma once
// The uninstall definition file (QVLun.dat): what the installation leaves for
// the uninstaller and for later upgrades and patches. The pipeline fills an
// UninstallFileInput from what the run recorded; the text is built here.

#include "setup/platform/file_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

// Everything the file says, as plain facts of the finished run.
struct UninstallFileInput {
    std::string name;                   // the setting NAME
    std::string version;                // the setting VERSION as stored (with its leading blank)
    std::string setupVersion;           // the setup program's own version text, such as "1.0"
    std::string installType;            // InstallType: "Application" or "Patch"
    std::string declaredType;           // "Application", "ApplicationWithUpgradeSupport", ...
    std::string uninstallerName;        // empty without uninstall support
    std::string uninstallerPath;        // installation folder + "\" + uninstallerName
    bool programPathMade = false;       // this run created the installation folder
    bool upgradeIntoSameFolder = false; // an upgrade into the previous version's folder
    int16_t installScope = 0;           // 1: all users
    bool installAs64Bit = false;        // the setting INSTALLAS64BIT
    bool processRegistryAs64Bit = false;
    bool is64BitWindows = false;
    int16_t languageBase = 100;
    std::optional<int> overwriteFolderNumber;    // when files were backed up
    std::optional<int> systemBackupFolderNumber; // when system files were backed up
    std::string patchedUninstallFile;            // a patch's target program's uninstall file
    bool autoKeepExtraFiles = false;
    std::string mainProgram; // OPENPROGRAM with its tokens resolved, or empty
    bool requiresElevatedAdmin = false;
    int16_t uninstallShellRefresh = 0;
    bool noVirtualStoreProcess = false;

    std::vector<std::string> installedFiles;        // in installation order
    std::vector<std::string> uninstallFileList;     // <UNINSTALLFILES>, then links placed
    std::vector<std::string> createdFolders;        // ascending, ignoring case
    std::vector<std::string> oldRegistryStatements; // taken over from the old version
    std::vector<std::string> uninstallRegistry;     // <UNINSTALLREGISTRY>, inverses, ARP entry
    std::vector<std::string> uninstallPrograms;     // <UNINSTALLRUNPROGRAMS>
    std::vector<std::string> madeProgramFolders;    // by the user interface, deepest first
};

inline constexpr const char* kUninstallFileErrorText =
    "Error Creating the Uninstall Information file!  This program may not be able to be "
    "uninstalled!";

// The address named in the file's header box.
inline constexpr const char* kMakerWebAddress = "https://qvlsetup.example";

// "QVLun.dat", else "QVLun1.dat" ... "QVLun999.dat": the first that does not
// exist yet, so an earlier installation into the folder keeps its own file.
// All taken: the last one, which is then overwritten.
std::string GetUninstallFilePath(FileSystem& files, const std::string& installFolder);

// The file's exact text, CR LF line ends.
std::string UninstallFileText(const UninstallFileInput& input);

// Writes the text and marks the file hidden and read-only. A file left
// read-only by an earlier run at the same path is cleared first. On failure
// the pipeline shows kUninstallFileErrorText and goes on.
WinError WriteUninstallFile(FileSystem& files, const std::string& path,
                            const UninstallFileInput& input);

} // namespace qvl
