// One entry at a time. In-use files are handed to the restart, read-only and
// hidden marks are cleared first, and anything missing already is fine.

#include "uninstaller/file_removal.h"

#include "setup/base/text.h"

#include <algorithm>

namespace qvl::uninstaller {
namespace {

constexpr uint32_t kReparsePoint = 0x400;
constexpr uint32_t kMarks = fileattr::kReadOnly | fileattr::kHidden | fileattr::kSystem;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool HasWildcard(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1).find_first_of("*?") != std::string::npos;
}

bool InUse(WinError error) {
    return error == winerr::kSharingViolation || error == winerr::kAccessDenied;
}

// The drive or server part that has no folder above it.
bool IsRootLevel(const std::string& path) {
    return path.find('\\', path.starts_with("\\\\") ? 2 : 0) == std::string::npos ||
           (path.size() <= 3 && path[1] == ':');
}

} // namespace

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() < folder.size()) return false;
    if (text::CompareIgnoringCase(std::string_view(path).substr(0, folder.size()), folder) != 0) {
        return false;
    }
    return path.size() == folder.size() || path[folder.size()] == '\\' || folder.ends_with('\\');
}

FileRemoval::FileRemoval(FileSystem& files, UninstallServices& services, RemovalReport& report,
                         std::vector<std::string> namedFolders, std::string virtualStoreFolder)
    : files_(files), services_(services), report_(report), namedFolders_(std::move(namedFolders)),
      virtualStoreFolder_(std::move(virtualStoreFolder)) {}

bool FileRemoval::InsideNamedFolder(const std::string& path) const {
    // Strictly below: a named folder itself is where the install put things.
    return std::any_of(namedFolders_.begin(), namedFolders_.end(), [&](const std::string& folder) {
        return IsSameOrInside(path, folder) && path.size() > folder.size();
    });
}

bool FileRemoval::ReachedThroughLink(const std::string& path) {
    for (std::string above = FolderOf(path); !above.empty() && !IsRootLevel(above);
         above = FolderOf(above)) {
        if (!InsideNamedFolder(above)) continue;
        const AttributesResult a = files_.GetAttributes(above);
        if (a.error == winerr::kSuccess && (a.attributes & kReparsePoint)) return true;
    }
    return false;
}

void FileRemoval::Remove(const std::string& entry) {
    if (ReachedThroughLink(entry)) {
        report_.Problem(entry + " - reached through a link or junction, left alone");
        return;
    }
    if (HasWildcard(entry)) return DeleteMatching(entry);
    const AttributesResult a = files_.GetAttributes(entry);
    if (a.error != winerr::kSuccess) return; // gone already
    if (a.attributes & fileattr::kDirectory) return RemoveFolder(entry);
    DeleteFile(entry, a.attributes);
}

void FileRemoval::DeleteMatching(const std::string& pattern) {
    const std::string folder = FolderOf(pattern);
    std::vector<FindEntry> matches;
    files_.FindFiles(pattern, [&](const FindEntry& e) {
        if (!e.IsFolder()) matches.push_back(e);
        return true;
    });
    for (const FindEntry& e : matches)
        DeleteFile(folder + "\\" + e.name, e.attributes);
}

void FileRemoval::DeleteFile(const std::string& path, uint32_t attributes) {
    if (attributes & kMarks) files_.SetAttributes(path, fileattr::kNormal);
    const WinError error = files_.Delete(path);
    if (error == winerr::kSuccess) {
        RemoveVirtualStoreCopy(path, false);
        return;
    }
    if (InUse(error) && services_.DeleteAtRestart(path) == winerr::kSuccess) {
        report_.scheduledAtRestart.push_back(path);
        return;
    }
    if (error != winerr::kFileNotFound && error != winerr::kPathNotFound) {
        report_.Problem(path + " - could not be deleted (error " + std::to_string(error) + ")");
    }
}

void FileRemoval::RemoveFolder(const std::string& path) {
    const AttributesResult a = files_.GetAttributes(path);
    if (a.error == winerr::kSuccess && (a.attributes & kMarks)) {
        files_.SetAttributes(path, fileattr::kNormal);
    }
    const WinError error = files_.RemoveFolder(path);
    if (error == winerr::kSuccess) {
        RemoveVirtualStoreCopy(path, true);
    } else if (error == winerr::kDirNotEmpty) {
        foldersNotEmpty_.push_back(path);
    } else if (error != winerr::kFileNotFound && error != winerr::kPathNotFound) {
        report_.Problem(path + " - could not be removed (error " + std::to_string(error) + ")");
    }
}

void FileRemoval::RemoveFolderIfEmpty(const std::string& folder) {
    const AttributesResult a = files_.GetAttributes(folder);
    if (a.error != winerr::kSuccess || !(a.attributes & fileattr::kDirectory)) return;
    if (ReachedThroughLink(folder)) {
        report_.Problem(folder + " - reached through a link or junction, left alone");
        return;
    }
    RemoveFolder(folder);
}

void FileRemoval::RemoveVirtualStoreCopy(const std::string& path, bool folder) {
    if (virtualStoreFolder_.empty() || path.size() < 3 || path[1] != ':') return;
    const std::string copy = virtualStoreFolder_ + path.substr(2);
    const AttributesResult a = files_.GetAttributes(copy);
    if (a.error != winerr::kSuccess) return;
    if (folder != ((a.attributes & fileattr::kDirectory) != 0)) return;
    if (folder) {
        files_.RemoveFolder(copy);
        return;
    }
    if (a.attributes & kMarks) files_.SetAttributes(copy, fileattr::kNormal);
    files_.Delete(copy);
}

void FileRemoval::Finish() {
    std::vector<std::string> pending;
    pending.swap(foldersNotEmpty_);
    const auto listed = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    for (const std::string& folder : pending) {
        if (listed(report_.scheduledAtRestart, folder) || listed(report_.keptFolders, folder)) {
            continue;
        }
        // Later steps may have emptied it, or removed it already.
        const WinError error = files_.RemoveFolder(folder);
        if (error == winerr::kSuccess || error == winerr::kFileNotFound ||
            error == winerr::kPathNotFound) {
            continue;
        }
        const bool waitsForRestart =
            std::any_of(report_.scheduledAtRestart.begin(), report_.scheduledAtRestart.end(),
                        [&](const std::string& p) { return IsSameOrInside(p, folder); });
        if (waitsForRestart && services_.DeleteAtRestart(folder) == winerr::kSuccess) {
            report_.scheduledAtRestart.push_back(folder);
        } else {
            report_.keptFolders.push_back(folder);
        }
    }
}

} // namespace qvl::uninstaller
