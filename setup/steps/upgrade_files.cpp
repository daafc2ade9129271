/*
 * Carries user files across an upgrade in three steps through a temporary folder.
 * CompleteUpgradePaths first turns each item into full paths. SaveUpgradeFiles copies every old
 * file to a numbered .dat copy and lists "copy<TO>destination" lines in the list file.
 * RestoreUpgradeFiles reads that list back and copies each file into place, and
 * DiscardSavedUpgradeFiles then removes the restored copies. When the services hold a journal,
 * every step journals what it places or removes, so a rollback can undo it.
 */
#include "setup/steps/upgrade_files.h"

#include "setup/base/file_helpers.h"
#include "setup/base/folder_maker.h"
#include "setup/base/folder_scanner.h"
#include "setup/base/text.h"
#include "setup/platform/error_text.h"
#include "setup/steps/text_lines.h"

namespace qvl {

namespace {

// Separates the saved copy from its destination in list lines, and the source from the target in
// the log.
constexpr std::string_view kTo = "<TO>";
constexpr std::string_view kRecursive = "<RECURSIVE>";

// "C:\App\a.ini" gives "C:\App"; a path without a backslash gives an empty text.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Paths holding a colon or starting with "\\" are taken as full. Otherwise folder "C:\Old" with
// "data\a.ini" gives "C:\Old\data\a.ini", and with "\a.ini" gives "C:\Old\a.ini".
std::string CompletedWith(const std::string& folder, const std::string& path) {
    if (path.find(':') != std::string::npos || path.starts_with("\\\\")) return path;
    return path.starts_with("\\") ? folder + path : folder + "\\" + path;
}

bool IsFolderPath(FileSystem& files, const std::string& path) {
    const AttributesResult a = files.GetAttributes(path);
    return a.error == winerr::kSuccess && (a.attributes & fileattr::kDirectory);
}

// Tries both a file delete and a folder removal, ignoring their results, so one call serves either
// kind of entry.
void DeleteFileOrFolder(FileSystem& files, const std::string& path) {
    files.SetAttributes(path, fileattr::kNormal);
    files.Delete(path);
    files.RemoveFolder(path);
}

void Journal(const UpgradeFileServices& s, undo::Entry entry) {
    if (s.journal) s.journal->Append(std::move(entry));
}

// Saves one file as the next numbered copy; true when the copy was made.
class UpgradeSaver {
  public:
    // Keeps a reference to tempFolder, which must outlive the saver.
    UpgradeSaver(const UpgradeFileServices& services, const std::string& tempFolder)
        : s_(services), tempFolder_(tempFolder) {}

    bool Save(const std::string& source, const std::string& destination) {
        // Copies are numbered 1.dat, 2.dat and onward, in the order of the calls across all items.
        const std::string copy = tempFolder_ + "\\" + std::to_string(++count_) + ".dat";
        s_.log.LogStep(" - UpgradeCopy: " + source + "<TO>" + copy);
        const bool copied = CopyFileOver(s_.files, source, copy, s_.cdFlagPresent) == 0;
        // Listed also when the copy failed: restoring it reports the error.
        lines_.push_back(copy + "<TO>" + destination);
        if (!copied) {
            s_.files.Delete(copy); // what a failed copy may have left half-written
            return false;
        }
        // Also when the original stays: restoring may yet replace it with the copy.
        Journal(s_, undo::UserFileSaved{source, copy});
        // The copy and its entry reach the disk before the original can go: after a power
        // cut the next run finds both.
        s_.files.FlushToDisk(copy);
        if (s_.journal) s_.journal->FlushToDisk();
        return true;
    }
    // Each call rewrites the whole list; the list file is journalled on the first call only.
    WinError WriteList() {
        const std::string list = tempFolder_ + "\\" + kUpgradeListFile;
        if (!listJournalled_) Journal(s_, undo::FilePlaced{list, undo::FileRole::Support});
        listJournalled_ = true;
        return s_.files.WriteText(list, JoinedLines(lines_));
    }

  private:
    const UpgradeFileServices& s_;
    const std::string& tempFolder_;
    int count_ = 0;
    bool listJournalled_ = false;
    std::vector<std::string> lines_;
};

void SavePattern(const UpgradeFileServices& s, UpgradeSaver& saver, const UpgradeFileItem& item,
                 bool leaveOld) {
    // For "C:\Old\*.ini<RECURSIVE>" the scan folder is "C:\Old" and the pattern is "*.ini". The
    // marker is found in any case and also makes the scan take folders and go into subfolders.
    const std::string scanFolder = FolderPart(item.oldPath);
    std::string pattern = item.oldPath.substr(scanFolder.size() + 1);
    const size_t marker = text::Upper(pattern).find(kRecursive);
    const bool recursive = marker != std::string::npos;
    if (recursive) pattern.resize(marker);
    const std::string destinationFolder = FolderPart(item.newPath);

    FolderScanner scanner(s.files);
    scanner.ScanFolder(scanFolder, pattern,
                       recursive ? ScanMode::FoldersAndFiles : ScanMode::FilesOnly, recursive,
                       false);
    const std::vector<std::string>& entries = scanner.ScanResults();
    std::vector<bool> keep(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (IsFolderPath(s.files, entries[i])) continue;
        // Destinations keep each entry's place below the scan folder: "C:\Old\sub\a.ini", with a
        // new path in "C:\New", goes to "C:\New\sub\a.ini". Folders are not saved, and a file
        // whose copy failed is kept.
        keep[i] = !saver.Save(entries[i], destinationFolder + entries[i].substr(scanFolder.size()));
    }
    if (leaveOld) return;
    // Walks the results backwards and deletes every entry not kept. Folders are journalled before
    // removal so a rollback can make them again.
    for (size_t i = entries.size(); i-- > 0;) {
        if (keep[i]) continue;
        s.log.LogStep(" - Removing original file/folder: " + entries[i]);
        if (IsFolderPath(s.files, entries[i])) Journal(s, undo::FolderRemoved{entries[i]});
        DeleteFileOrFolder(s.files, entries[i]);
    }
    s.log.LogStep(" - Removing original file/folder: " + scanFolder);
    // The scan folder itself goes last, journalled only if it still exists.
    if (FolderExists(s.files, scanFolder)) Journal(s, undo::FolderRemoved{scanFolder});
    s.files.RemoveFolder(scanFolder);
}

void LogRestoreError(StepLog& log, const std::string& line, WinError error) {
    log.WriteLogLine("");
    log.LogStep(" - ERROR: Error relating to line: " + line);
    log.LogStep(" - ERROR NUMBER: " + std::to_string(error));
    log.LogStep(" - ERROR DESCRIPTION: " + DescribeWinError(error));
    log.LogStep(" - Resuming control with next statement");
    log.WriteLogLine("");
}

} // namespace

void CompleteUpgradePaths(BoundedList<UpgradeFileItem, 2000>& upgradeFiles,
                          const std::string& previousFolder, const std::string& programPath,
                          const std::function<std::string(const std::string&)>& substituteSource) {
    // BoundedList counts from 1. Only the completed source goes through substituteSource.
    for (int i = 1; i <= upgradeFiles.Count(); ++i) {
        UpgradeFileItem& item = upgradeFiles[i];
        item.oldPath = substituteSource(CompletedWith(previousFolder, item.oldPath));
        item.newPath = CompletedWith(programPath, item.newPath);
    }
}

WinError SaveUpgradeFiles(const UpgradeFileServices& s,
                          const BoundedList<UpgradeFileItem, 2000>& upgradeFiles,
                          const std::string& tempFolder, bool leaveOld) {
    UpgradeSaver saver(s, tempFolder);
    // The list is written once, empty, before anything is copied or deleted. If it cannot be
    // written, no original is touched.
    if (WinError error = saver.WriteList()) return error;
    s.log.LogStep(" - Note: No upgrade errors will be shown here - any errors will be shown in "
                  "the Postcopy Upgrade processing section below");
    for (const UpgradeFileItem& item : upgradeFiles) {
        s.log.LogStep(" - UpgradeProcess: " + item.oldPath + "<TO>" + item.newPath);
        // "*." anywhere in the old path makes the item a pattern.
        if (item.oldPath.find("*.") != std::string::npos) {
            SavePattern(s, saver, item, leaveOld);
            continue;
        }
        const bool saved = saver.Save(item.oldPath, item.newPath);
        // An original is deleted only when its copy was made and leaveOld is not set.
        if (leaveOld || !saved) continue;
        s.log.LogStep(" - Removing original file: " + item.oldPath);
        s.files.SetAttributes(item.oldPath, fileattr::kNormal);
        s.files.Delete(item.oldPath);
    }
    return saver.WriteList();
}

RestoredUpgradeFiles RestoreUpgradeFiles(const UpgradeFileServices& s,
                                         const std::string& tempFolder,
                                         CreatedFolderList& createdFolders,
                                         const std::function<void()>& pumpEvents) {
    RestoredUpgradeFiles restored;
    const std::string listFile = tempFolder + "\\" + kUpgradeListFile;
    const TextFileResult list = s.files.ReadText(listFile);
    // A list that cannot be read is logged and recorded; the loop below then goes over whatever
    // text the read returned.
    if (list.error) {
        LogRestoreError(s.log, listFile, list.error);
        restored.listError = list.error;
    }
    for (const std::string& line : TextLines(list.text)) {
        const size_t to = line.find(kTo);
        if (to == std::string::npos) continue;
        const std::string copy = line.substr(0, to);
        const std::string destination = line.substr(to + kTo.size());
        const std::string folder = FolderPart(destination);
        // A missing destination folder is made, and each folder made is journalled so that a
        // rollback removes it.
        if (!folder.empty() && !FolderExists(s.files, folder)) {
            s.log.LogStep(" - Target folder doesn't exist - creating: " + folder);
            FolderMaker maker(s.files, createdFolders);
            maker.MakeFolderPath(folder, 0, 1, false);
            for (const std::string& made : maker.LastMade())
                Journal(s, undo::FolderMade{made});
        }
        // An existing file at the destination is deleted first, so the copy replaces it.
        if (PathExists(s.files, destination)) {
            s.log.LogStep(" - Target file already exists - deleting current file: " + destination);
            s.files.SetAttributes(destination, fileattr::kNormal);
            s.files.Delete(destination);
        }
        s.log.LogStep(" - UpgradeCopy: " + copy + "<TO>" + destination);
        // Journalled before the copy, so a rollback also removes a partly copied file.
        Journal(s, undo::FilePlaced{destination, undo::FileRole::Product});
        const WinError error = CopyFileOver(s.files, copy, destination, s.cdFlagPresent);
        if (error) {
            // The saved copy is all that is left of the file: it stays where it is.
            s.files.Delete(destination); // what the failed copy may have left half-written
            LogRestoreError(s.log, line, error);
            continue;
        }
        // Only copies placed successfully are listed, so DiscardSavedUpgradeFiles leaves the
        // failed ones in the temporary folder.
        restored.installedFiles.push_back(destination);
        restored.restoredCopies.push_back(copy);
        if (pumpEvents) pumpEvents();
    }
    return restored;
}

void DiscardSavedUpgradeFiles(const UpgradeFileServices& s, const std::string& tempFolder,
                              const std::vector<std::string>& restoredCopies) {
    for (const std::string& copy : restoredCopies) {
        s.log.LogStep(" - Removing temp file: " + copy);
        s.files.SetAttributes(copy, fileattr::kNormal);
        s.files.Delete(copy);
    }
    s.log.LogStep(" - Removing the master upgrade file");
    s.files.Delete(tempFolder + "\\" + kUpgradeListFile);
    s.log.LogStep(" - Removing the temporary upgrade folder: " + tempFolder);
    s.files.RemoveFolder(tempFolder);
}

} // namespace qvl
