// Backups are trusted only as plain names inside their own folder, so an
// index line can never pull a file from elsewhere.

#include "uninstaller/backup_restore.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/steps/uninstall_file_reader.h"

#include <vector>

namespace qvl::uninstaller {
namespace {

// A system backup whose name starts with this, in any case, goes to the 64-bit system folder with
// the prefix removed: 64BITQVLfoo.dll becomes foo.dll.
constexpr std::string_view k64BitPrefix = "64BITQVL";
// A target in use is restored by copying the backup next to it under this suffix and replacing it
// at the restart.
constexpr const char* kStagedSuffix = ".qvlrestore";
constexpr const char* kIndexName = "\\ovindex.dat";

// Rejects empty names, dot names and any name with a separator or drive colon, so a backup name
// cannot point outside its folder: "..\x" and "C:x" both fail.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

bool IsRegistrable(const std::string& path) {
    const std::string upper = text::Upper(path);
    return upper.ends_with(".DLL") || upper.ends_with(".OCX") || upper.ends_with(".AX");
}

// Splits on LF and drops one trailing CR per line. A final newline adds no empty line, because the
// loop stops at the end of the text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void ClearMarks(FileSystem& files, const std::string& path) {
    files.SetAttributes(path, fileattr::kNormal);
}

} // namespace

// Read-only is cleared from the target first so it does not stand in the way of the copy. The
// backup's attributes are read before the copy and set on the target after it. Sharing and access
// errors fall back to a staged copy replaced at the restart; if either step fails, the staged copy
// is deleted.
bool BackupRestore::PutBack(const std::string& backup, const std::string& target) {
    const AttributesResult existing = files_.GetAttributes(target);
    if (existing.error == winerr::kSuccess && (existing.attributes & fileattr::kReadOnly)) {
        ClearMarks(files_, target);
    }
    const AttributesResult saved = files_.GetAttributes(backup);
    const WinError error = CopyFileOver(files_, backup, target, false);
    if (error == winerr::kSuccess) {
        // Copied over the file that stood there, the copy keeps that file's marks.
        if (saved.error == winerr::kSuccess) files_.SetAttributes(target, saved.attributes);
        return true;
    }
    if (error == winerr::kSharingViolation || error == winerr::kAccessDenied) {
        const std::string staged = target + kStagedSuffix;
        if (CopyFileOver(files_, backup, staged, false) == winerr::kSuccess &&
            services_.ReplaceAtRestart(staged, target) == winerr::kSuccess) {
            report_.scheduledAtRestart.push_back(target);
            return true;
        }
        files_.Delete(staged);
    }
    report_.Problem(FailureLine(target, "could not be put back", error));
    return false;
}

// True only when the backup exists. A missing one is silent because an earlier run already
// restored and removed it; any other error is reported.
bool BackupRestore::BackupLeft(const std::string& backup) {
    const AttributesResult a = files_.GetAttributes(backup);
    if (a.error == winerr::kSuccess || IsMissing(a.error)) return a.error == winerr::kSuccess;
    report_.Problem(FailureLine(backup, "could not be examined", a.error));
    return false;
}

// Also sets overwriteFolder_, which RestoreOverwritten and RemoveBackupFolders use, so this must
// run first. A line like "a.dll <TO> C:\App\a.dll" yields the backup name a.dll and the target
// C:\App\a.dll after trimming. Lines without <TO>, in any case, are skipped silently. Lines with a
// name that is not plain or a target that is not a full path are reported and left out.
BackupRestore::IndexRead BackupRestore::ReadOverwriteIndex(int folderNumber) {
    overwriteFolder_ = installFolder_ + "\\OverwriteFileBackups\\" + std::to_string(folderNumber);
    const std::string index = overwriteFolder_ + kIndexName;
    const TextFileResult read = files_.ReadText(index);
    if (IsMissing(read.error)) return IndexRead::Gone;
    if (read.error != winerr::kSuccess) {
        report_.Problem(FailureLine(index, "could not be read, nothing removed", read.error));
        return IndexRead::Unreadable;
    }
    for (const std::string& line : Lines(read.text)) {
        const std::size_t to = text::Upper(line).find("<TO>");
        if (to == std::string::npos) continue;
        Overwritten file{std::string(text::Trim(std::string_view(line).substr(0, to))),
                         std::string(text::Trim(std::string_view(line).substr(to + 4)))};
        if (!IsPlainName(file.backupName) || !IsFullPath(file.target)) {
            report_.Problem(index + ": " + line + " - not a backup line");
            continue;
        }
        overwritten_.push_back(std::move(file));
    }
    return IndexRead::Read;
}

std::vector<std::string> BackupRestore::OverwrittenTargets() const {
    std::vector<std::string> targets;
    for (const Overwritten& file : overwritten_)
        targets.push_back(file.target);
    return targets;
}

// A backup is removed only once it is back in place, so a failed run leaves it for the next run.
void BackupRestore::RestoreOverwritten() {
    for (const Overwritten& file : overwritten_) {
        const std::string backup = overwriteFolder_ + "\\" + file.backupName;
        if (BackupLeft(backup) && PutBack(backup, file.target)) removal_.Remove(backup);
    }
}

// Only files are listed, and a missing folder means there is nothing to restore. Each name picks
// its system folder by prefix. An empty system folder, or a name that is not plain once the prefix
// is removed, such as "64BITQVL" alone, is reported and skipped.
void BackupRestore::RestoreSystemFiles(int folderNumber) {
    systemBackupFolder_ = installFolder_ + "\\SystemFileBackups\\" + std::to_string(folderNumber);
    std::vector<std::string> names;
    const WinError listed = files_.FindFiles(systemBackupFolder_ + "\\*", [&](const FindEntry& e) {
        if (!e.IsFolder()) names.push_back(e.name);
        return true;
    });
    if (listed != winerr::kSuccess && !IsMissing(listed)) {
        report_.Problem(FailureLine(systemBackupFolder_, "could not be listed", listed));
        return;
    }
    for (const std::string& name : names) {
        const bool is64 = text::Upper(name).starts_with(k64BitPrefix);
        const std::string& systemFolder = is64 ? machine_.systemFolder64 : machine_.systemFolder;
        const std::string realName = is64 ? name.substr(k64BitPrefix.size()) : name;
        const std::string backup = systemBackupFolder_ + "\\" + name;
        if (systemFolder.empty() || !IsPlainName(realName)) {
            report_.Problem(backup + " - no system folder to put it back into");
            continue;
        }
        const std::string target = systemFolder + "\\" + realName;
        if (!PutBack(backup, target)) continue;
        // Kept until registered, so that another run does both again.
        if (IsRegistrable(target) && !services_.RegisterComponent(target, is64)) {
            report_.Problem(target + " - put back but not registered");
            continue;
        }
        removal_.Remove(backup);
    }
}

// find_last_of gives the parent, so ...\OverwriteFileBackups\3 gives ...\OverwriteFileBackups.
// Without a backslash, npos makes substr return the whole folder again.
void BackupRestore::RemoveEmptied(const std::string& folder) {
    removal_.RemoveFolderIfEmpty(folder);
    // The parent stays while it holds another installation's backups.
    removal_.RemoveFolderIfEmpty(folder.substr(0, folder.find_last_of('\\')));
}

// The index is removed before the folder so the folder can become empty. An empty folder field
// means the matching read or restore never ran.
void BackupRestore::RemoveBackupFolders() {
    if (!overwriteFolder_.empty()) {
        removal_.Remove(overwriteFolder_ + kIndexName);
        RemoveEmptied(overwriteFolder_);
    }
    if (!systemBackupFolder_.empty()) RemoveEmptied(systemBackupFolder_);
}

} // namespace qvl::uninstaller
