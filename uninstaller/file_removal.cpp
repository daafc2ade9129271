// One entry at a time. In-use files are handed to the restart, read-only and
// hidden marks are cleared first, and anything missing already is fine.

#include "uninstaller/file_removal.h"

#include "setup/base/text.h"

#include <algorithm>

namespace qvl::uninstaller {
namespace {

// The attribute bit of a reparse point: SafelyReachable treats a folder carrying it as a link or
// junction and refuses every path below it.
constexpr uint32_t kReparsePoint = 0x400;
// These marks are set to kNormal before a delete; when the entry stays, its earlier attributes are
// put back.
constexpr uint32_t kMarks = fileattr::kReadOnly | fileattr::kHidden | fileattr::kSystem;

// Everything before the last backslash, or empty when there is none: "C:\App\a.dll" gives
// "C:\App", "C:\App" gives "C:", and "C:" gives "".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Only the last path part counts, so "C:\Data*\a.txt" has no wildcard; without any backslash, npos
// + 1 wraps to 0 and the whole text is checked.
bool HasWildcard(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1).find_first_of("*?") != std::string::npos;
}

// DeleteFile gives both errors a try at a delete at the restart before reporting them.
bool InUse(WinError error) {
    return error == winerr::kSharingViolation || error == winerr::kAccessDenied;
}

// The drive or server part that has no folder above it.
bool IsRootLevel(const std::string& path) {
    // This is where the upward walk in SafelyReachable stops: "C:", "C:\" and "\\server" are root
    // level, but "\\server\share" is not, since a backslash follows after the leading pair.
    return path.find('\\', path.starts_with("\\\\") ? 2 : 0) == std::string::npos ||
           (path.size() <= 3 && path[1] == ':');
}

} // namespace

bool IsMissing(WinError error) {
    return error == winerr::kFileNotFound || error == winerr::kPathNotFound;
}

std::string FailureLine(const std::string& path, const char* what, WinError error) {
    return path + " - " + what + " (error " + std::to_string(error) + ")";
}

// The prefix is compared without regard to case, and then a boundary is required, so "C:\Apple" is
// not inside "C:\App"; a folder given with a trailing backslash such as "C:\" needs no further
// boundary, and an empty folder matches nothing.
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

bool FileRemoval::IsSpared(const std::string& path) const {
    return std::any_of(spared_.begin(), spared_.end(), [&](const std::string& spared) {
        return text::CompareIgnoringCase(path, spared) == 0;
    });
}

bool FileRemoval::InsideNamedFolder(const std::string& path) const {
    // Strictly below: a named folder itself is where the install put things.
    return std::any_of(namedFolders_.begin(), namedFolders_.end(), [&](const std::string& folder) {
        return IsSameOrInside(path, folder) && path.size() > folder.size();
    });
}

// The walk goes from the path's parent upward until the text is empty or root level, so the path
// itself is never examined. Folders not strictly inside a named folder are passed over, but the
// walk goes on. With the named folder "C:\App" and the path "C:\App\Sub\a.dll", only "C:\App\Sub"
// is examined: "C:\App" is a named folder itself, and "C:" ends the walk.
bool FileRemoval::SafelyReachable(const std::string& path) {
    for (std::string above = FolderOf(path); !above.empty() && !IsRootLevel(above);
         above = FolderOf(above)) {
        if (!InsideNamedFolder(above) || examined_.count(text::Upper(above))) continue;
        const AttributesResult a = files_.GetAttributes(above);
        if (a.error == winerr::kSuccess && (a.attributes & kReparsePoint)) {
            report_.Problem(path + " - reached through a link or junction, left alone");
            return false;
        }
        if (a.error != winerr::kSuccess && !IsMissing(a.error)) {
            // Unknown is not safe: the folder may be a junction.
            report_.Problem(FailureLine(above, "could not be examined", a.error));
            return false;
        }
        // Only folders that passed are cached, and a missing folder counts as passed.
        examined_.insert(text::Upper(above));
    }
    return true;
}

void FileRemoval::Remove(const std::string& entry) {
    if (!SafelyReachable(entry)) return;
    // A pattern is not a real path, so it is listed before any attribute lookup.
    if (HasWildcard(entry)) return DeleteMatching(entry);
    const AttributesResult a = files_.GetAttributes(entry);
    if (IsMissing(a.error)) return; // gone already
    if (a.error != winerr::kSuccess) {
        report_.Problem(FailureLine(entry, "could not be examined", a.error));
        return;
    }
    // A folder goes only when it is empty; if it stays, RemoveFolder queues it for Finish.
    if (a.attributes & fileattr::kDirectory) return RemoveFolder(entry);
    DeleteFile(entry, a.attributes);
}

// Matching files are all collected before any is deleted, so the listing is complete before the
// folder changes, and matching folders are left out. A listing that fails as missing leaves
// nothing to do.
void FileRemoval::DeleteMatching(const std::string& pattern) {
    const std::string folder = FolderOf(pattern);
    std::vector<FindEntry> matches;
    const WinError error = files_.FindFiles(pattern, [&](const FindEntry& e) {
        if (!e.IsFolder()) matches.push_back(e);
        return true;
    });
    if (error != winerr::kSuccess && !IsMissing(error)) {
        report_.Problem(FailureLine(pattern, "could not be listed", error));
        return;
    }
    for (const FindEntry& e : matches)
        DeleteFile(folder + "\\" + e.name, e.attributes);
}

void FileRemoval::DeleteFile(const std::string& path, uint32_t attributes) {
    if (IsSpared(path)) return;
    if (attributes & kMarks) {
        // A read-only file would not go at the restart either.
        if (const WinError error = files_.SetAttributes(path, fileattr::kNormal)) {
            report_.Problem(FailureLine(path, "could not be deleted", error));
            return;
        }
    }
    const WinError error = files_.Delete(path);
    if (error == winerr::kSuccess) {
        RemoveVirtualStoreCopy(path, false);
        return;
    }
    // Marks cleared above stay cleared for the restart; if scheduling fails, the delete's own
    // error is reported below.
    if (InUse(error) && services_.DeleteAtRestart(path) == winerr::kSuccess) {
        report_.scheduledAtRestart.push_back(path);
        return;
    }
    if (IsMissing(error)) return;
    if (attributes & kMarks) files_.SetAttributes(path, attributes); // it stays as it was
    report_.Problem(FailureLine(path, "could not be deleted", error));
}

// It looks the attributes up itself because RemoveFolderIfEmpty arrives without them; when that
// lookup fails, no marks are cleared or restored.
void FileRemoval::RemoveFolder(const std::string& path) {
    const AttributesResult a = files_.GetAttributes(path);
    const bool marked = a.error == winerr::kSuccess && (a.attributes & kMarks);
    if (marked) files_.SetAttributes(path, fileattr::kNormal);
    const WinError error = files_.RemoveFolder(path);
    if (error == winerr::kSuccess) return RemoveVirtualStoreCopy(path, true);
    if (IsMissing(error) || error == winerr::kDirectoryName) return; // gone, or not a folder
    if (marked) files_.SetAttributes(path, a.attributes & ~fileattr::kDirectory); // it stays
    // Later steps may empty it; Finish tries again.
    foldersLeft_.push_back(path);
}

void FileRemoval::RemoveFolderIfEmpty(const std::string& folder) {
    if (SafelyReachable(folder)) RemoveFolder(folder);
}

// Only drive-letter paths have a copy: with the store folder "X:\VS" and the path "C:\App\a.ini",
// the copy is "X:\VS\App\a.ini". The copy goes only when it is the same kind, file or folder, as
// the entry, and its failures are not reported.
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
    // The swap empties foldersLeft_, so each queued folder gets one more try here.
    pending.swap(foldersLeft_);
    // Inner folders first, also in the order the restart removes them.
    std::stable_sort(
        pending.begin(), pending.end(), [](const std::string& a, const std::string& b) {
            // Depth is the backslash count, so "C:\App\Sub" (2) comes before "C:\App" (1); folders
            // of equal depth keep their queued order.
            return std::count(a.begin(), a.end(), '\\') > std::count(b.begin(), b.end(), '\\');
        });
    const auto listed = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    for (const std::string& folder : pending) {
        // A folder that is already scheduled or kept, for example because it was queued twice, is
        // not handled again.
        if (listed(report_.scheduledAtRestart, folder) || listed(report_.keptFolders, folder)) {
            continue;
        }
        const WinError error = files_.RemoveFolder(folder);
        if (error == winerr::kSuccess || IsMissing(error)) continue;
        // This is also true for an inner folder scheduled earlier in this loop, which is why the
        // deepest go first: once "C:\App\Sub" is scheduled, "C:\App" waits for the restart too.
        const bool waitsForRestart =
            std::any_of(report_.scheduledAtRestart.begin(), report_.scheduledAtRestart.end(),
                        [&](const std::string& p) { return IsSameOrInside(p, folder); });
        // The folder holds other content that nothing removes at the restart, so it is kept
        // without being scheduled.
        if (error == winerr::kDirNotEmpty && !waitsForRestart) {
            report_.keptFolders.push_back(folder);
            continue;
        }
        // The restart removes a folder only once it is empty.
        const WinError scheduled = services_.DeleteAtRestart(folder);
        // This is reached for a non-empty folder that waits for the restart and for any other
        // failure; when scheduling fails, a non-empty folder still counts as kept.
        if (scheduled == winerr::kSuccess) {
            report_.scheduledAtRestart.push_back(folder);
        } else if (error == winerr::kDirNotEmpty) {
            report_.keptFolders.push_back(folder);
        } else {
            report_.Problem(FailureLine(folder, "could not be removed", error));
        }
    }
}

} // namespace qvl::uninstaller
