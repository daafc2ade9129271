/*
 * Answers for the source folder from the packed package first, and from the disk for every path
 * the package does not hold. Anything that opens, changes or removes a disk file goes through
 * Disk(), which first waits for the package's pending copies to close. Disk errors pass through
 * AsInPackageFolder, so a missing file in a packed folder reads as a missing file. Listings merge
 * both sides: disk first, then each folded name once.
 */
#include "setup/platform/package_file_system.h"

#include "setup/platform/packed_package_source.h"

#include <set>
#include <vector>

namespace qvl {

namespace {

// A packed entry with no attribute bits is listed as normal (0x80), so callers never see 0 for an
// entry that exists.
uint32_t ListedAttributes(const PackagedFile& file) {
    return file.attributes == 0 ? fileattr::kNormal : file.attributes;
}

} // namespace

std::optional<std::string> PackageFileSystem::PackedFileAt(const std::string& path) const {
    std::optional<std::string> relative = overlay_.Relative(path);
    if (!relative) return std::nullopt;
    const std::optional<PackagedFile> file = overlay_.Package().Find(*relative);
    // Folders give none, so a copy or read of a packed folder falls to the disk and gets the
    // disk's error.
    if (!file || file->IsFolder()) return std::nullopt;
    return relative;
}

WinError PackageFileSystem::AsInPackageFolder(const std::string& path, WinError diskError) const {
    // Only ERROR_PATH_NOT_FOUND is rewritten. For "<src>\files\x.dll", where files is a packed
    // folder absent on disk, the disk reports a missing path and this answers ERROR_FILE_NOT_FOUND
    // instead.
    if (diskError != winerr::kPathNotFound) return diskError;
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return diskError;
    const std::optional<PackagedFile> folder = overlay_.Find(path.substr(0, slash));
    return folder && folder->IsFolder() ? winerr::kFileNotFound : diskError;
}

AttributesResult PackageFileSystem::GetAttributes(const std::string& path) {
    // Packed files and folders answer without touching the disk. disk_ is used directly because
    // reading attributes need not wait for pending copies.
    if (const std::optional<PackagedFile> file = overlay_.Find(path))
        return {winerr::kSuccess, ListedAttributes(*file)};
    AttributesResult result = disk_.GetAttributes(path);
    result.error = AsInPackageFolder(path, result.error);
    return result;
}

WinError PackageFileSystem::Copy(const std::string& source, const std::string& target,
                                 bool failIfExists) {
    if (const std::optional<std::string> relative = PackedFileAt(source))
        return overlay_.Package().CopyOut(*relative, target, failIfExists, true);
    return AsInPackageFolder(source, Disk().Copy(source, target, failIfExists));
}

WinError PackageFileSystem::CopyBytes(const std::string& source, const std::string& target) {
    if (const std::optional<std::string> relative = PackedFileAt(source))
        return overlay_.Package().CopyOut(*relative, target, false, false);
    return AsInPackageFolder(source, Disk().CopyBytes(source, target));
}

TextFileResult PackageFileSystem::ReadText(const std::string& path) {
    const std::optional<std::string> relative = PackedFileAt(path);
    if (!relative) {
        TextFileResult result = Disk().ReadText(path);
        result.error = AsInPackageFolder(path, result.error);
        return result;
    }
    // A packed file whose bytes fail their check comes back with ERROR_FILE_CORRUPT and no text.
    PackagedBytes read = overlay_.Package().Read(*relative);
    return {read.error, std::move(read.bytes)};
}

void PackageFileSystem::MakeFoldersFor(const std::string& relative) {
    std::size_t at = 0;
    // Creates each folder above the file, shallowest first: "files\sub\app.exe" makes
    // "<src>\files" and then "<src>\files\sub". The error for a folder that already exists is
    // ignored.
    while ((at = relative.find('\\', at + 1)) != std::string::npos)
        disk_.CreateFolder(overlay_.SourceFolder() + "\\" + relative.substr(0, at));
}

std::string PackageFileSystem::AsFile(const std::string& path) {
    const std::optional<std::string> relative = PackedFileAt(path);
    // A path that is not a packed file, or a packed file already on disk, is returned as it is.
    if (!relative || disk_.GetAttributes(path).error == winerr::kSuccess) return path;
    MakeFoldersFor(*relative);
    overlay_.Package().CopyOut(*relative, path, true, true);
    overlay_.Package().Settle(); // the system opens it next
    return path;
}

WinError PackageFileSystem::FindFiles(const std::string& pattern, const FindVisitor& visit) {
    const std::size_t slash = pattern.rfind('\\');
    if (slash == std::string::npos) return disk_.FindFiles(pattern, visit);
    const std::string folder = pattern.substr(0, slash);
    const std::string namePattern = pattern.substr(slash + 1);
    std::optional<std::string> relative = overlay_.Relative(folder);
    // The source folder itself is the package's too.
    if (!relative && FoldedPackagePath(folder) == FoldedPackagePath(overlay_.SourceFolder()))
        relative = "";
    const std::optional<PackagedFile> packedFolder =
        relative ? overlay_.Package().Find(*relative) : std::nullopt;
    // A folder the package does not hold, or a packed file named as a folder, lists from the disk
    // alone.
    if (!packedFolder || !packedFolder->IsFolder()) return disk_.FindFiles(pattern, visit);
    if (namePattern.find_first_of("*?") == std::string::npos) {
        // One name: the package's file answers without a listing of either side.
        const std::optional<PackagedFile> file =
            overlay_.Package().Find(*relative + "\\" + namePattern);
        // A name the package lacks is looked up on disk, which also supplies the not-found error.
        if (!file) return disk_.FindFiles(pattern, visit);
        visit({file->name, ListedAttributes(*file), file->size});
        return winerr::kSuccess;
    }

    // What the disk holds first (it may hold files of the package that were written out),
    // then the package's other files; the visitor sees each name once.
    std::vector<FindEntry> entries;
    std::set<std::string> seen;
    const WinError diskError = disk_.FindFiles(pattern, [&](const FindEntry& entry) {
        seen.insert(FoldedPackagePath(entry.name));
        entries.push_back(entry);
        return true;
    });
    // When the disk has no such folder, "." and ".." are made up so a packed-only folder lists as
    // a real one would.
    if (diskError != winerr::kSuccess)
        for (const char* dots : {".", ".."})
            if (FindPatternMatches(namePattern, dots)) {
                seen.insert(dots);
                entries.push_back({dots, fileattr::kDirectory, 0});
            }
    overlay_.Package().List(*relative, [&](const PackagedFile& file) {
        if (FindPatternMatches(namePattern, file.name) &&
            seen.insert(FoldedPackagePath(file.name)).second)
            entries.push_back({file.name, ListedAttributes(file), file.size});
        return true;
    });
    // When nothing on either side matches, this gives the same answer the system gives for an
    // empty match.
    if (entries.empty()) return winerr::kFileNotFound;
    // The visitor runs only after both listings are gathered; returning false stops at that entry.
    for (const FindEntry& entry : entries)
        if (!visit(entry)) break;
    return winerr::kSuccess;
}

} // namespace qvl
