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
    UndoJournal* journal = nullptr; // every file and folder is journalled as it is touched
};

// Copies each upgrade file to tempFolder\n.dat and lists it in upgfilelist.dat. Unless
// leaveOld is set, an original whose copy was made is deleted (one whose copy failed stays, so
// that no data is lost). Errors of single files are not reported here; the journal learns
// each saved copy before its original goes, so that a rollback puts the user's file back
// where it was. Answers the error of writing the list, without which nothing comes back.
WinError SaveUpgradeFiles(const UpgradeFileServices& services,
                          const BoundedList<UpgradeFileItem, 2000>& upgradeFiles,
                          const std::string& tempFolder, bool leaveOld);

struct RestoredUpgradeFiles {
    std::vector<std::string> installedFiles; // destinations copied, for the uninstaller
    std::vector<std::string> restoredCopies; // saved copies now in place
    WinError listError = winerr::kSuccess;   // the list could not be read: nothing came back
};

// Puts every saved copy at its destination. The copies stay in the temporary location until
// the install has succeeded (DiscardSavedUpgradeFiles): until then a rollback or a cancel may
// still need them to give the user's files back. A copy that cannot be put in place is logged
// and stays for good.
RestoredUpgradeFiles RestoreUpgradeFiles(const UpgradeFileServices& services,
                                         const std::string& tempFolder,
                                         CreatedFolderList& createdFolders,
                                         const std::function<void()>& pumpEvents);

// After a successful install: deletes the restored copies, the list file and the temporary
// location (which stays while it holds a copy that could not be restored).
void DiscardSavedUpgradeFiles(const UpgradeFileServices& services, const std::string& tempFolder,
                              const std::vector<std::string>& restoredCopies);

} // namespace qvl
