// Finding the trailer (before a signature table when there is one), then reading and checking
// the index it points to. Every offset and size comes from the file and is checked against
// what holds it before use.

#include "packed/index_codec.h"
#include "packed/packed_reader.h"
#include "packed/path_registry.h"
#include "packed/signature_table.h"

#include "pellox/digests/sha2.h"

#include <algorithm>
#include <vector>

namespace qvl::packed {

namespace {

// A signing tool may pad the program to a multiple of 8 before its table.
constexpr std::size_t kMaxAlignment = 7;
// The largest index read: hundreds of thousands of entries, far beyond any package.
constexpr std::uint64_t kMaxIndexSize = 64ull * 1024 * 1024;
// Deflate expands at most 1032 times: a larger size recorded for a deflated file is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct Located {
    Trailer trailer;
    std::uint64_t start = 0; // of the trailer
};

bool AllZero(const std::uint8_t* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

// The trailer ending at end, or up to kMaxAlignment zero bytes before it.
std::optional<Located> TrailerEndingAt(const ByteSource& program, std::uint64_t end,
                                       ReadError& error) {
    if (end < kTrailerSize) return std::nullopt;
    const auto available =
        static_cast<std::size_t>(std::min<std::uint64_t>(end, kTrailerSize + kMaxAlignment));
    std::vector<std::uint8_t> tail(available);
    if (!program.ReadAt(end - available, tail.data(), available)) {
        error = ReadError::kUnreadable;
        return std::nullopt;
    }
    for (std::size_t padding = 0; padding + kTrailerSize <= available; ++padding) {
        const std::size_t at = available - padding - kTrailerSize;
        if (!AllZero(tail.data() + available - padding, padding)) break;
        if (const auto trailer = DecodeTrailer(tail.data() + at))
            return Located{*trailer, end - padding - kTrailerSize};
    }
    return std::nullopt;
}

std::optional<Located> FindTrailer(const ByteSource& program, ReadError& error) {
    const std::uint64_t size = program.Size();
    if (const auto table = FindSignatureTable(program)) {
        // A table that does not fit: the file was cut short.
        if (table->start > size || table->size > size - table->start) {
            error = ReadError::kNoPackage;
            return std::nullopt;
        }
        if (auto found = TrailerEndingAt(program, table->start, error)) return found;
        if (error != ReadError::kNone) return std::nullopt;
    }
    // Unsigned; or the security directory belongs to a launcher signed before packing.
    auto found = TrailerEndingAt(program, size, error);
    if (!found && error == ReadError::kNone) error = ReadError::kNoPackage;
    return found;
}

// The index lies between the data and the trailer, followed by fewer than 8 zero bytes.
bool TrailerIsSound(const Located& located) {
    const Trailer& t = located.trailer;
    if (t.dataStart > t.indexOffset || t.indexOffset > located.start) return false;
    if (t.indexSize > located.start - t.indexOffset || t.indexSize > kMaxIndexSize) return false;
    return located.start - t.indexOffset - t.indexSize <= kMaxAlignment;
}

bool EntryIsSound(const Entry& entry, const Trailer& trailer) {
    if ((entry.flags & ~(entryflag::kFolder | entryflag::kDeflated)) != 0) return false;
    if (entry.IsFolder())
        return !entry.IsDeflated() && entry.offset == 0 && entry.storedSize == 0 && entry.size == 0;
    if (entry.offset < trailer.dataStart || entry.offset > trailer.indexOffset ||
        entry.storedSize > trailer.indexOffset - entry.offset)
        return false;
    if (!entry.IsDeflated()) return entry.storedSize == entry.size;
    return entry.storedSize > 0 && entry.size / kMaxDeflateRatio <= entry.storedSize;
}

ReadError ReadCheckedIndex(const ByteSource& program, const Located& located, Index& index) {
    const Trailer& trailer = located.trailer;
    const std::uint64_t paddingSize = located.start - trailer.indexOffset - trailer.indexSize;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(trailer.indexSize + paddingSize));
    if (!program.ReadAt(trailer.indexOffset, bytes.data(), bytes.size()))
        return ReadError::kUnreadable;
    const auto indexSize = static_cast<std::size_t>(trailer.indexSize);
    if (!AllZero(bytes.data() + indexSize, bytes.size() - indexSize))
        return ReadError::kIndexDamaged;
    if (pellox::sha256(bytes.data(), indexSize) != trailer.indexSha256)
        return ReadError::kIndexDamaged;
    if (!DecodeIndex(bytes.data(), indexSize, index)) return ReadError::kIndexDamaged;

    PathRegistry paths;
    for (const Entry& entry : index.entries) {
        if (!EntryIsSound(entry, trailer) ||
            paths.Add(entry.path, entry.IsFolder()) != PathRefusal::kNone)
            return ReadError::kIndexDamaged;
    }
    index.trailer = trailer;
    return ReadError::kNone;
}

} // namespace

std::optional<Index> ReadIndex(const ByteSource& program, ReadError* error) {
    ReadError result = ReadError::kNone;
    std::optional<Index> index;
    if (const auto located = FindTrailer(program, result)) {
        if (!TrailerIsSound(*located)) {
            result = ReadError::kIndexDamaged;
        } else {
            index.emplace();
            result = ReadCheckedIndex(program, *located, *index);
            if (result != ReadError::kNone) index.reset();
        }
    }
    if (error) *error = result;
    return index;
}

} // namespace qvl::packed
