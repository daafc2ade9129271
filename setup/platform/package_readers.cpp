/*
 * Three readers that consult the overlay first. A path naming a packed file is served from its
 * stored bytes; any other path goes to the disk reader once the pending copies out of the package
 * are closed.
 */
#include "setup/platform/package_readers.h"

#include "setup/platform/version_resource.h"

#include <algorithm>
#include <cstring>

namespace qvl {

namespace {

class BytesFile final : public ReadableFile {
  public:
    explicit BytesFile(std::string bytes) : bytes_(std::move(bytes)) {}
    FileReadResult Read(std::span<char> buffer) override {
        // at_ never passes the end, so a read after the end gives 0 bytes with success.
        const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
        std::memcpy(buffer.data(), bytes_.data() + at_, count);
        at_ += count;
        return {winerr::kSuccess, count};
    }

  private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The path relative to the package when it names a packed file (not a folder).
std::optional<std::string> PackedFile(PackageOverlay& overlay, const std::string& path) {
    std::optional<std::string> relative = overlay.Relative(path);
    if (!relative) return std::nullopt;
    const std::optional<PackagedFile> file = overlay.Package().Find(*relative);
    if (!file || file->IsFolder()) return std::nullopt;
    return relative;
}

} // namespace

OpenedFile PackageFileReader::OpenForReading(const std::string& path) {
    const std::optional<std::string> relative = PackedFile(overlay_, path);
    // Settled makes the disk read see any file CopyOut placed as fully written and closed.
    if (!relative) return overlay_.Settled(disk_).OpenForReading(path);
    PackagedBytes read = overlay_.Package().Read(*relative);
    // A read that fails its check gives that error, such as ERROR_FILE_CORRUPT, and no file.
    if (read.error != winerr::kSuccess) return {read.error, nullptr};
    return {winerr::kSuccess, std::make_unique<BytesFile>(std::move(read.bytes))};
}

FileVersionResult PackageFileVersions::ReadFileVersion(const std::string& path) {
    const std::optional<std::string> relative = PackedFile(overlay_, path);
    if (!relative) return overlay_.Settled(disk_).ReadFileVersion(path);
    const PackagedBytes read = overlay_.Package().Read(*relative);
    if (read.error != winerr::kSuccess) return {read.error};
    // The version resource is parsed from the bytes in memory; nothing is written to disk.
    return FileVersionFromBytes(read.bytes);
}

std::optional<uint64_t> PackageFileSizes::SizeOf(const std::string& path) {
    if (const std::optional<PackagedFile> file = overlay_.Find(path))
        return file->IsFolder() ? std::nullopt : std::optional<uint64_t>(file->size);
    return overlay_.Settled(disk_).SizeOf(path);
}

} // namespace qvl
