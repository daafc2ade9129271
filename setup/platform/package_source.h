#pragma once
// The product's files as a packed package holds them, for a setup program started with
// /PACKAGE=: what the package folder would hold, without the folder. Paths are relative to
// the package folder ("files\app.exe"; "" is the package folder itself) and compared as
// Windows compares names.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

struct PackagedFile {
    std::string name;             // the last name of its path
    std::uint32_t attributes = 0; // Windows attribute bits; folders carry the folder bit
    std::uint64_t size = 0;       // 0 for folders
    std::uint64_t lastWrite = 0;  // FILETIME
    bool IsFolder() const { return (attributes & 0x10) != 0; }
};

struct PackagedBytes {
    WinError error = winerr::kSuccess;
    std::string bytes; // the whole file, its SHA-256 checked
};

using PackagedFileVisitor = std::function<bool(const PackagedFile&)>;

class PackageSource {
  public:
    virtual ~PackageSource() = default;

    // The file or folder at path; none when the package does not hold it.
    virtual std::optional<PackagedFile> Find(std::string_view path) const = 0;
    // What the folder holds, in packing order, until the visitor returns false; false when
    // the package has no such folder.
    virtual bool List(std::string_view folder, const PackagedFileVisitor& visit) const = 0;
    // The file's bytes; ERROR_FILE_CORRUPT when they do not match their SHA-256.
    virtual PackagedBytes Read(std::string_view path) const = 0;
    // Writes the file to target in one create-and-write. With withAttributes the target gets
    // the packed attributes and date, as the system's copy carries them over; without, only
    // the bytes. With failIfExists an existing target gives ERROR_FILE_EXISTS. Bytes that do
    // not match their SHA-256 remove the target again and give ERROR_FILE_CORRUPT.
    virtual WinError CopyOut(std::string_view path, const std::string& target, bool failIfExists,
                             bool withAttributes) = 0;
    // Returns once every target CopyOut wrote is closed. A copy may leave the close of its
    // target to another thread, so that the next copy need not wait for it.
    virtual void Settle() = 0;
};

} // namespace qvl
