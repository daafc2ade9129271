#pragma once
// The packed package: one Windows program (the launcher) with a whole package
// folder appended to it. Everything here is portable; integers are little-endian.
//
//   [launcher program]
//   [stored bytes of each file, back to back]      dataStart .. indexOffset
//   [index]                                        indexOffset .. indexOffset + indexSize
//   [zero bytes, so that the trailer ends on a multiple of 8]
//   [trailer, kTrailerSize bytes]
//   [a signature table, when a publisher signed the program afterwards]
//
// Index:   "QVLIDX02", u32 entry count, u32 CRC-32 of the bytes dataStart .. indexOffset,
//          then per entry: u16 path length, path (UTF-8, relative, '\' between names),
//          u8 flags (kFolder, kDeflated), u32 Windows attributes, u64 last write (FILETIME),
//          u64 offset of the stored bytes (from the start of the program file),
//          u64 stored size, u64 size, 32-byte SHA-256 of the file's own bytes.
// Trailer: "QVLPACK1", u64 dataStart, u64 indexOffset, u64 indexSize, 32-byte SHA-256 of the index.
//
// A signing tool appends its table after the trailer and records where it starts in the
// program's security directory; the reader looks for the trailer just before that table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvl::packed {

inline constexpr std::string_view kTrailerMagic = "QVLPACK1";
inline constexpr std::string_view kIndexMagic = "QVLIDX02";
inline constexpr std::size_t kTrailerSize = 64;

using Sha256 = std::array<std::uint8_t, 32>;

namespace entryflag {
inline constexpr std::uint8_t kFolder = 0x01;
inline constexpr std::uint8_t kDeflated = 0x02; // raw deflate (zlib's deflate without a header)
} // namespace entryflag

struct Entry {
    std::string path; // relative to the package folder, e.g. "files\\app.exe"
    std::uint8_t flags = 0;
    std::uint32_t attributes = 0; // read-only, hidden, system, archive as packed
    std::uint64_t lastWrite = 0;  // FILETIME: 100 ns since 1601-01-01 UTC
    std::uint64_t offset = 0;     // of the stored bytes, from the start of the program file
    std::uint64_t storedSize = 0; // bytes as stored (deflated or not)
    std::uint64_t size = 0;       // the file's own size
    Sha256 sha256{};              // of the file's own bytes

    bool IsFolder() const { return (flags & entryflag::kFolder) != 0; }
    bool IsDeflated() const { return (flags & entryflag::kDeflated) != 0; }
};

struct Trailer {
    std::uint64_t dataStart = 0;
    std::uint64_t indexOffset = 0;
    std::uint64_t indexSize = 0;
    Sha256 indexSha256{};
};

struct Index {
    Trailer trailer;
    // Of every stored byte, dataStart .. indexOffset: a quick whole-file check for a download
    // cut or damaged on its way. Each file's own bytes are checked by their SHA-256.
    std::uint32_t dataCrc32 = 0;
    std::vector<Entry> entries; // in packing order: a folder before what it holds

    // Case-blind (as Windows compares names), '/' taken as '\'; null when absent. A scan:
    // callers that look up many paths keep tables of their own.
    const Entry* Find(std::string_view path) const;
};

} // namespace qvl::packed
