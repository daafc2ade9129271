/*
 * Serves a package from an index of entries plus the program's stored bytes. The constructor folds
 * each entry path once and builds a map from folded path to index position and a map from folded
 * folder to the positions it holds, in index order. Lookups and listings use only these maps. Read
 * streams an entry into memory; CopyOut streams it into a NewFile, or writes it straight from the
 * program's view.
 */
#include "setup/platform/packed_package_source.h"

#include "packed/packed_reader.h"
#include "setup/platform/file_system.h"

namespace qvl {

namespace {

// What a system copy carries over to its target; a file with none of them is "normal".
constexpr std::uint32_t kCopiedAttributes =
    fileattr::kReadOnly | fileattr::kHidden | fileattr::kSystem | fileattr::kArchive;

// A top-level path has no slash and gives "", which is the key of the package folder itself.
std::string_view ParentOf(std::string_view folded) {
    const std::size_t slash = folded.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : folded.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Damaged data, a damaged index or a missing package read as a corrupt file; any other stream
// failure reads as a read fault.
WinError StreamFailure(packed::ReadError error) {
    switch (error) {
    case packed::ReadError::kDataDamaged:
    case packed::ReadError::kIndexDamaged:
    case packed::ReadError::kNoPackage:
        return winerr::kFileCorrupt;
    default:
        return winerr::kReadFault;
    }
}

} // namespace

std::string FoldedPackagePath(std::string_view path) {
    std::string folded;
    folded.reserve(path.size());
    // For example, "/files//App.exe/" becomes "FILES\APP.EXE": slashes are turned, letters are
    // upper-cased, runs of separators are merged, and leading and trailing separators are dropped.
    for (char c : path) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // "a\\b" names what "a\b" names.
        if (c == '\\' && !folded.empty() && folded.back() == '\\') continue;
        folded += c;
    }
    const std::size_t first = folded.find_first_not_of('\\');
    if (first == std::string::npos) return {};
    const std::size_t last = folded.find_last_not_of('\\');
    return folded.substr(first, last - first + 1);
}

PackedPackageSource::PackedPackageSource(const packed::ByteSource& program, packed::Index index,
                                         NewFiles& newFiles)
    : program_(program), index_(std::move(index)), newFiles_(newFiles) {
    byFolder_[std::string()]; // the package folder exists even when it holds nothing
    for (std::size_t i = 0; i < index_.entries.size(); ++i) {
        const std::string folded = FoldedPackagePath(index_.entries[i].path);
        // Empty folded paths and repeats are skipped, so the first entry for a path wins and is
        // listed only once.
        if (folded.empty() || !byPath_.emplace(folded, i).second) continue;
        byFolder_[std::string(ParentOf(folded))].push_back(i);
        // A packed folder gets its own key even when it is empty, so that List and Find know it.
        if (index_.entries[i].IsFolder()) byFolder_[folded];
    }
}

PackagedFile PackedPackageSource::Describe(const packed::Entry& entry) const {
    PackagedFile file{{}, entry.attributes, entry.IsFolder() ? 0 : entry.size, entry.lastWrite};
    // The name as packed, not as folded.
    std::string_view packed = entry.path;
    while (!packed.empty() && (packed.back() == '\\' || packed.back() == '/'))
        packed.remove_suffix(1);
    const std::size_t slash = packed.find_last_of("\\/");
    file.name = std::string(slash == std::string_view::npos ? packed : packed.substr(slash + 1));
    // The folder bit follows the entry's own IsFolder, whatever the stored attributes say.
    if (entry.IsFolder())
        file.attributes |= fileattr::kDirectory;
    else
        file.attributes &= ~fileattr::kDirectory;
    return file;
}

std::optional<PackagedFile> PackedPackageSource::Find(std::string_view path) const {
    const std::string folded = FoldedPackagePath(path);
    // The empty path is the package folder, which is always present.
    if (folded.empty()) return PackagedFile{std::string(), fileattr::kDirectory, 0, 0};
    const auto found = byPath_.find(folded);
    if (found == byPath_.end()) {
        // A folder the index names only through what it holds.
        if (byFolder_.count(folded))
            return PackagedFile{std::string(NameOf(path)), fileattr::kDirectory, 0, 0};
        return std::nullopt;
    }
    return Describe(index_.entries[found->second]);
}

bool PackedPackageSource::List(std::string_view folder, const PackagedFileVisitor& visit) const {
    const auto found = byFolder_.find(FoldedPackagePath(folder));
    // A folder that is neither a packed folder nor the parent of a packed entry gives false
    // without calling the visitor.
    if (found == byFolder_.end()) return false;
    for (std::size_t i : found->second)
        if (!visit(Describe(index_.entries[i]))) break;
    return true;
}

const packed::Entry* PackedPackageSource::FileAt(std::string_view path) const {
    const auto found = byPath_.find(FoldedPackagePath(path));
    // Folders have no bytes, so Read and CopyOut both answer them as not found.
    if (found == byPath_.end() || index_.entries[found->second].IsFolder()) return nullptr;
    return &index_.entries[found->second];
}

PackagedBytes PackedPackageSource::Read(std::string_view path) const {
    const packed::Entry* entry = FileAt(path);
    if (!entry) return {winerr::kFileNotFound, {}};
    PackagedBytes result;
    result.bytes.reserve(static_cast<std::size_t>(entry->size));
    const packed::ReadError error = packed::StreamEntry(
        program_, *entry, [&result](const std::uint8_t* data, std::size_t size) {
            result.bytes.append(reinterpret_cast<const char*>(data), size);
            return true;
        });
    // A failed stream drops whatever was appended and returns only the mapped error.
    if (error != packed::ReadError::kNone) return {StreamFailure(error), {}};
    return result;
}

WinError PackedPackageSource::CopyOut(std::string_view path, const std::string& target,
                                      bool failIfExists, bool withAttributes) {
    const packed::Entry* entry = FileAt(path);
    if (!entry) return winerr::kFileNotFound;
    // Only read-only, hidden, system and archive carry over. A file left with none of them, or
    // copied without attributes, is created normal: packed 0x121 gives 0x21, and packed 0x100
    // gives 0x80.
    std::uint32_t attributes = withAttributes ? entry->attributes & kCopiedAttributes : 0;
    if (attributes == 0) attributes = fileattr::kNormal;
    NewFileResult created = newFiles_.Create(target, attributes, failIfExists);
    if (created.error != winerr::kSuccess) return created.error;
    // A lastWrite of 0 keeps the time of writing, so a bytes-only copy is dated when it is
    // written.
    const std::uint64_t lastWrite = withAttributes ? entry->lastWrite : 0;
    // The entry's position in the index, found by pointer difference, is what ahead_ is asked
    // about.
    if (ahead_.FoundWhole(static_cast<std::size_t>(entry - index_.entries.data()))) {
        // Found whole ahead of its copy: its stored bytes are the file's own.
        const WinError error = created.file->Write(program_.View() + entry->offset,
                                                   static_cast<std::size_t>(entry->size));
        // A failed write returns before Finish, so the unfinished file is dropped and removed.
        return error != winerr::kSuccess ? error : created.file->Finish(lastWrite);
    }
    WinError writeError = winerr::kSuccess;
    const packed::ReadError error = packed::StreamEntry(
        program_, *entry, [&created, &writeError](const std::uint8_t* data, std::size_t size) {
            writeError = created.file->Write(data, size);
            return writeError == winerr::kSuccess;
        });
    // Dropping the unfinished file removes it: no partial or damaged copy stays behind.
    if (error == packed::ReadError::kWriteFailed) return writeError;
    if (error != packed::ReadError::kNone) return StreamFailure(error);
    // Finish sets the date and closes the file, or leaves the close to Settle.
    return created.file->Finish(lastWrite);
}

} // namespace qvl
