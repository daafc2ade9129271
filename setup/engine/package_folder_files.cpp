/*
 * Lists and opens package files under one root folder by joining each relative path to it. Listing
 * skips the dot entries and treats a not-found search as an empty folder rather than a failure.
 */
#include "setup/engine/package_folder_files.h"

namespace qvl {

std::optional<std::vector<PackageFolder::Entry>>
FileSystemPackageFolder::List(const std::string& folder) {
    std::vector<Entry> entries;
    const WinError error = files_.FindFiles(PathOf(folder) + "\\*", [&](const FindEntry& entry) {
        if (entry.name != "." && entry.name != "..")
            entries.push_back({entry.name, entry.IsFolder()});
        return true;
    });
    if (error && error != winerr::kFileNotFound) return std::nullopt;
    return entries;
}

OpenedFile FileSystemPackageFolder::Open(const std::string& path) {
    return reader_.OpenForReading(PathOf(path));
}

} // namespace qvl
