/*
 * Walks a folder tree depth first through the file system's listing callback, collecting full
 * paths until the cap is reached; the first listing error is kept for Failure.
 */
#include "setup/base/folder_scanner.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"

namespace qvl {

namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

void FolderScanner::ScanFolder(const std::string& folder, const std::string& pattern, ScanMode mode,
                               bool recurse, bool accumulate) {
    if (IsBlank(folder)) return;
    if (!accumulate) ClearScanResults();
    // "*.*" matches everything, as does the empty match text.
    std::string matchText =
        pattern == "*.*" ? std::string() : text::Lower(pattern.substr(pattern.empty() ? 0 : 1));
    ScanLevel(WithTrailingBackslash(folder), matchText, mode, recurse);
}

void FolderScanner::ScanLevel(const std::string& folder, const std::string& matchText,
                              ScanMode mode, bool recurse) {
    // Entries past the cap would be dropped anyway, so the walk stops there.
    WinError error = fs_.FindFiles(folder + "*.*", [&](const FindEntry& entry) {
        if (Full()) return false;
        if (entry.name == "." || entry.name == "..") return true;
        if (entry.IsFolder()) {
            if (mode != ScanMode::FilesOnly) results_.push_back(folder + entry.name);
            // Recursion runs inside the callback, so a subfolder is listed in full before its
            // parent's listing goes on.
            if (recurse) ScanLevel(folder + entry.name + "\\", matchText, mode, recurse);
        } else if (mode != ScanMode::FoldersOnly &&
                   text::Lower(entry.name).find(matchText) != std::string::npos) {
            results_.push_back(folder + entry.name);
        }
        // Returning false stops the listing as soon as the cap is hit.
        return !Full();
    });
    // A listing that finds nothing (kFileNotFound) is no failure, and later errors never overwrite
    // the first.
    if (error != winerr::kSuccess && error != winerr::kFileNotFound && failure_ == winerr::kSuccess)
        failure_ = error;
}

} // namespace qvl
