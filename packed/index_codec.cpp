/*
 * Turns index entries and the trailer into the byte layout of packed_format.h and back. Encoding
 * appends each field with AppendLittleEndian. Decoding reads through a ByteCursor, which goes
 * failed after any overrun, so the failure is checked once per record rather than after every
 * field. The writer calls EncodeIndex, then EncodeTrailer with the index's size and SHA-256. The
 * reader calls DecodeTrailer, then DecodeIndex on the bytes the trailer points to.
 */
#include "packed/index_codec.h"

#include "packed/little_endian.h"

#include <cstring>

namespace qvl::packed {

namespace {

// Everything of an entry but its path.
constexpr std::size_t kEntryFixedSize = 2 + 1 + 4 + 8 + 8 + 8 + 8 + 32;

} // namespace

// Path lengths are cut to u16 and the count to u32 without a check, so callers must keep them in
// range, as PackedWriter::Accept does.
std::vector<std::uint8_t> EncodeIndex(const std::vector<Entry>& entries, std::uint32_t dataCrc32) {
    std::vector<std::uint8_t> out;
    AppendBytes(out, kIndexMagic.data(), kIndexMagic.size());
    AppendLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    AppendLittleEndian(out, dataCrc32);
    for (const Entry& entry : entries) {
        AppendLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(entry.path.size()));
        AppendBytes(out, entry.path.data(), entry.path.size());
        AppendLittleEndian(out, entry.flags);
        AppendLittleEndian(out, entry.attributes);
        AppendLittleEndian(out, entry.lastWrite);
        AppendLittleEndian(out, entry.offset);
        AppendLittleEndian(out, entry.storedSize);
        AppendLittleEndian(out, entry.size);
        AppendBytes(out, entry.sha256.data(), entry.sha256.size());
    }
    return out;
}

std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const Trailer& trailer) {
    std::vector<std::uint8_t> out;
    AppendBytes(out, kTrailerMagic.data(), kTrailerMagic.size());
    AppendLittleEndian(out, trailer.dataStart);
    AppendLittleEndian(out, trailer.indexOffset);
    AppendLittleEndian(out, trailer.indexSize);
    AppendBytes(out, trailer.indexSha256.data(), trailer.indexSha256.size());
    std::array<std::uint8_t, kTrailerSize> bytes{};
    // The magic and fields come to 8 + 24 + 32 = 64 bytes, which is exactly kTrailerSize, so the
    // whole array is filled from out.
    std::memcpy(bytes.data(), out.data(), bytes.size());
    return bytes;
}

std::optional<Trailer> DecodeTrailer(const std::uint8_t* bytes) {
    if (std::memcmp(bytes, kTrailerMagic.data(), kTrailerMagic.size()) != 0) return std::nullopt;
    // bytes must hold kTrailerSize bytes. The 56 left after the magic fit the three u64 and the
    // hash exactly, so no read here can fail.
    ByteCursor cursor(bytes + kTrailerMagic.size(), kTrailerSize - kTrailerMagic.size());
    Trailer trailer;
    trailer.dataStart = cursor.Read<std::uint64_t>();
    trailer.indexOffset = cursor.Read<std::uint64_t>();
    trailer.indexSize = cursor.Read<std::uint64_t>();
    cursor.ReadInto(trailer.indexSha256.data(), trailer.indexSha256.size());
    return trailer;
}

// On failure, index may be left changed: dataCrc32 may be set and some entries pushed.
bool DecodeIndex(const std::uint8_t* bytes, std::size_t size, Index& index) {
    ByteCursor cursor(bytes, size);
    if (cursor.ReadString(kIndexMagic.size()) != kIndexMagic) return false;
    const auto count = cursor.Read<std::uint32_t>();
    index.dataCrc32 = cursor.Read<std::uint32_t>();
    // Each entry takes at least its fixed part: a count beyond that is refused before
    // anything is reserved for it.
    if (cursor.Failed() || count > cursor.Remaining() / kEntryFixedSize) return false;
    index.entries.clear();
    // kEntryFixedSize is 71, so 710 remaining bytes allow at most 10 entries and a forged count
    // cannot reserve more.
    index.entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        entry.path = cursor.ReadString(cursor.Read<std::uint16_t>());
        entry.flags = cursor.Read<std::uint8_t>();
        entry.attributes = cursor.Read<std::uint32_t>();
        entry.lastWrite = cursor.Read<std::uint64_t>();
        entry.offset = cursor.Read<std::uint64_t>();
        entry.storedSize = cursor.Read<std::uint64_t>();
        entry.size = cursor.Read<std::uint64_t>();
        cursor.ReadInto(entry.sha256.data(), entry.sha256.size());
        // A failed cursor yields zeros and empty strings until this check, which covers every
        // field of the entry at once.
        if (cursor.Failed()) return false;
        index.entries.push_back(std::move(entry));
    }
    return cursor.Remaining() == 0;
}

} // namespace qvl::packed
