// Backups are trusted only as plain names inside their own folder, so an
// index line can never pull a file from elsewhere.

#include "uninstaller/backup_restore.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/steps/uninstall_file_reader.h"

#include <vector>

namespace qvl::uninstaller {
namespace {

constexpr std::string_view k64BitPrefix = "64BITQVL";
constexpr const char* kStagedSuffix = ".qvlrestore";

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

bool IsRegistrable(const std::string& path) {
    const std::string upper = text::Upper(path);
    return upper.ends_with(".DLL") || upper.ends_with(".OCX") || upper.ends_with(".AX");
}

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

bool BackupRestore::PutBack(const std::string& backup, const std::string& target) {
    const AttributesResult existing = files_.GetAttributes(target);
    if (existing.error == winerr::kSuccess && (existing.attributes & fileattr::kReadOnly)) {
        ClearMarks(files_, target);
    }
    const WinError error = CopyFileOver(files_, backup, target, false);
    if (error == winerr::kSuccess) return true;
    if (error == winerr::kSharingViolation || error == winerr::kAccessDenied) {
        const std::string staged = target + kStagedSuffix;
        if (CopyFileOver(files_, backup, staged, false) == winerr::kSuccess &&
            services_.ReplaceAtRestart(staged, target) == winerr::kSuccess) {
            report_.scheduledAtRestart.push_back(target);
            return true;
        }
        files_.Delete(staged);
    }
    report_.Problem(target + " - could not be put back (error " + std::to_string(error) + ")");
    return false;
}

void BackupRestore::RemoveEmptied(const std::string& folder, const std::string& parent) {
    ClearMarks(files_, folder);
    files_.RemoveFolder(folder);
    const AttributesResult a = files_.GetAttributes(parent);
    if (a.error != winerr::kSuccess) return;
    ClearMarks(files_, parent);
    if (files_.RemoveFolder(parent) != winerr::kSuccess) {
        files_.SetAttributes(parent, a.attributes); // still in use by another installation
    }
}

void BackupRestore::RestoreOverwritten(int folderNumber) {
    const std::string parent = installFolder_ + "\\OverwriteFileBackups";
    const std::string folder = parent + "\\" + std::to_string(folderNumber);
    const std::string index = folder + "\\ovindex.dat";
    const TextFileResult read = files_.ReadText(index);
    if (read.error != winerr::kSuccess) {
        report_.Problem(index + " - could not be read, replaced files not put back");
        return;
    }
    for (const std::string& line : Lines(read.text)) {
        const std::size_t to = text::Upper(line).find("<TO>");
        if (to == std::string::npos) continue;
        const std::string name(text::Trim(std::string_view(line).substr(0, to)));
        const std::string target(text::Trim(std::string_view(line).substr(to + 4)));
        if (!IsPlainName(name) || !IsFullPath(target)) {
            report_.Problem(index + ": " + line + " - not a backup line");
            continue;
        }
        const std::string backup = folder + "\\" + name;
        if (PutBack(backup, target)) {
            ClearMarks(files_, backup);
            files_.Delete(backup);
        }
    }
    ClearMarks(files_, index);
    files_.Delete(index);
    RemoveEmptied(folder, parent);
}

void BackupRestore::RestoreSystemFiles(int folderNumber) {
    const std::string parent = installFolder_ + "\\SystemFileBackups";
    const std::string folder = parent + "\\" + std::to_string(folderNumber);
    std::vector<std::string> names;
    files_.FindFiles(folder + "\\*", [&](const FindEntry& e) {
        if (!e.IsFolder()) names.push_back(e.name);
        return true;
    });
    for (const std::string& name : names) {
        const bool is64 = text::Upper(name).starts_with(k64BitPrefix);
        const std::string& systemFolder = is64 ? machine_.systemFolder64 : machine_.systemFolder;
        const std::string realName = is64 ? name.substr(k64BitPrefix.size()) : name;
        if (systemFolder.empty() || !IsPlainName(realName)) {
            report_.Problem(folder + "\\" + name + " - no system folder to put it back into");
            continue;
        }
        const std::string backup = folder + "\\" + name;
        const std::string target = systemFolder + "\\" + realName;
        if (!PutBack(backup, target)) continue;
        ClearMarks(files_, backup);
        files_.Delete(backup);
        if (IsRegistrable(target) && !services_.RegisterComponent(target, is64)) {
            report_.Problem(target + " - put back but not registered");
        }
    }
    RemoveEmptied(folder, parent);
}

} // namespace qvl::uninstaller
