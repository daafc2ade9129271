#pragma once
// Reads QVLun.dat back: the uninstaller's only input, and what later upgrades
// and patches look into. A bad line is skipped and reported with its number;
// the rest of the file still counts.

#include "setup/platform/program_command.h" // IsFullPath

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

struct UninstallFileProblem {
    int lineNumber = 0; // 1-based; 0 for the file as a whole
    std::string line;
    std::string reason;
};

struct UninstallDefinition {
    std::string name;
    std::string version; // trimmed, as written
    std::string type;
    bool manualUninstallSupport = false;
    bool removeProgramFolder = false;
    bool oldRemovedSameFolder = false;
    bool adminRequired = false;
    int sixtyFourBitMode = 0; // 0 normal, 1 everything 64-bit, 2 product data only
    int languageBase = 100;
    std::optional<int> overwriteFolderNumber;
    std::optional<int> systemBackupFolderNumber;
    std::string addedAutorunUninstallTo;
    bool autoKeepExtraFiles = false;
    std::string mainProgram;
    bool requiresElevatedAdmin = false;
    int uninstallShellRefresh = 0;
    bool noVirtualStoreProcess = false;

    std::vector<std::string> files;    // in the order to delete
    std::vector<std::string> registry; // statement lines as written
    std::vector<std::string> runPrograms;
    std::vector<std::string> removeProgramFolders;

    bool complete = false; // the closing line was read
    std::vector<UninstallFileProblem> problems;

    // NAME followed by VERSION with its blank, as the product is shown.
    std::string DisplayName() const { return version.empty() ? name : name + " " + version; }
};

UninstallDefinition ReadUninstallFile(std::string_view text);

} // namespace qvl
