/*
 * Checks each package path as it is added in packing order and remembers, under its PathKey,
 * whether it is a folder, so that a later path is accepted only when its parent was recorded
 * earlier as a folder.
 */
#include "packed/path_registry.h"

#include "packed/package_path.h"

namespace qvl::packed {

PathRefusal PathRegistry::Add(std::string_view path, bool isFolder) {
    // The checks run in a fixed order: an unsafe path is refused first, then a missing parent
    // folder, then a duplicate. A duplicate path whose parent is missing therefore reports
    // kNoFolder.
    if (!IsSafePackagePath(path)) return PathRefusal::kUnsafe;
    const std::string_view parent = ParentPath(path);
    // A path with an empty parent sits at the top level and needs no folder before it.
    if (!parent.empty()) {
        const auto found = isFolderByKey_.find(PathKey(parent));
        // A parent that was recorded as a file counts the same as an absent one.
        if (found == isFolderByKey_.end() || !found->second) return PathRefusal::kNoFolder;
    }
    // emplace leaves an existing entry untouched, so the first isFolder flag recorded for a key
    // stays.
    if (!isFolderByKey_.emplace(PathKey(path), isFolder).second) return PathRefusal::kDuplicate;
    return PathRefusal::kNone;
}

std::string_view Describe(PathRefusal refusal) {
    switch (refusal) {
    case PathRefusal::kNone:
        return "is accepted";
    case PathRefusal::kUnsafe:
        return "is not a safe relative path";
    case PathRefusal::kDuplicate:
        return "is present twice (names are compared ignoring case)";
    case PathRefusal::kNoFolder:
        return "lies in a folder that does not come before it";
    }
    // Reached only for a value outside the listed enumerators.
    return "is refused";
}

} // namespace qvl::packed
