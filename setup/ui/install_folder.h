#pragma once
// The installation folder the user confirmed: the text made into a path, the
// default folder put in place of a bare base folder, a missing folder created
// after the Create Folder question, and the levels that were made for it.

#include "setup/base/report.h"
#include "setup/platform/file_system.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

struct InstallFolderInput {
    std::string folderText;         // what the window shows
    std::string baseFolder;         // progpath: where the default folder lies
    std::string programFilesFolder; // the machine's Program Files folder
    std::string defaultName;        // INITIALFOLDER, else the product title
    bool baseWritable = false;      // dlpath "false": a test folder could be made in the base
};

struct InstallFolder {
    enum class Result {
        Ready,   // programPath exists now
        Refused, // the window stays: the notice (if any) says why
    };
    Result result = Result::Ready;
    std::string programPath;
    bool programPathMade = false;
    // Levels made above the installation folder itself, deepest first.
    std::vector<std::string> madeAbove;
    std::optional<Report> notice;
};

inline constexpr const char* kNoFolderSelectedText =
    "Error: You have not selected a folder to install to.";

// The folder text trimmed and without a final backslash.
std::string ChosenProgramPath(const std::string& folderText);

// askCreate: the Create Folder question for a missing folder; true on Yes.
InstallFolder PrepareInstallFolder(const InstallFolderInput& input, FileSystem& files,
                                   const std::function<bool(const std::string&)>& askCreate);

// An upgrade that keeps its old version (UPGRADELEAVEOLD) cannot go into
// that version's folder: the notice that says so, or none.
struct UpgradeFolderFacts {
    bool isUpgrade = false;
    bool upgradeLeaveOld = false;
    int16_t upgradeFolderMode = 1;
    std::string previousFolder;
};
std::optional<Report> UpgradeFolderConflict(const UpgradeFolderFacts& facts,
                                            const std::string& programPath);

// The folder the installer window shows first, and the one the silent driver installs into
// in its place. /DIR= (dirSwitchFolder) replaces the proposal where the user could change the
// folder; an upgrade's window keeps UPGRADEFOLDERMODE 2 on the proposal and shows the earlier
// installation's folder with mode 3, whatever the command line asks.
std::string OfferedInstallFolder(const UpgradeFolderFacts& upgrade,
                                 const std::string& proposedFolder,
                                 const std::string& dirSwitchFolder);

inline constexpr int kMessageVersionInFolder = 51;
inline constexpr const char* kVersionInFolderText =
    "ERROR: A version already resides in this folder location and is not set to be removed.  "
    "You must either allow the folder to be changed via the UPGRADEFOLDERMODE setting or allow "
    "the old version to be removed via the UPGRADELEAVEOLD setting.";

} // namespace qvl
