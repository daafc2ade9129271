#pragma once
// The files an upgrade carries from the old installation into the new one: completed into
// full paths, saved in a temporary location before the old version goes, and put in place
// after the new version's files are copied.

#include "setup/base/created_folders.h"
#include "setup/definition/item_lists.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/file_system.h"
#include "setup/steps/step_log.h"

#include <functional>
#include <string>
#include <vector>

namespace qvl {

inline constexpr const char* kUpgradeListFile = "upgfilelist.dat";

// Relative sources go below the previous folder, relative destinations below the new
// installation folder; substituteSource then may move a source to its VirtualStore copy.
void CompleteUpgradePaths(BoundedList<UpgradeFileItem, 2000>& upgradeFiles,
                          const std::string& previousFolder, const std::string& programPath,
                          const std::function<std::string(const std::string&)>& substituteSource);

struct UpgradeFileServices {
    FileSystem& files;
    StepLog& log;
    bool cdFlagPresent = false;
};

// Copies each upgrade file to tempFolder\n.dat and lists it in upgfilelist.dat. Unless
// leaveOld is set, an original whose copy was made is deleted (one whose copy failed stays, so
// that no data is lost). Errors are not reported here.
void SaveUpgradeFiles(const UpgradeFileServices& services,
                      const BoundedList<UpgradeFileItem, 2000>& upgradeFiles,
                      const std::string& tempFolder, bool leaveOld);

struct RestoredUpgradeFiles {
    std::vector<std::string> installedFiles; // destinations copied, for the uninstaller
    std::vector<undo::Entry> changes;        // files and folders made, in order
};

// Puts every saved copy at its destination and removes the temporary location. A copy that
// cannot be put in place is logged and stays in the temporary location.
RestoredUpgradeFiles RestoreUpgradeFiles(const UpgradeFileServices& services,
                                         const std::string& tempFolder,
                                         CreatedFolderList& createdFolders,
                                         const std::function<void()>& pumpEvents);

} // namespace qvl
