// Fuzz target: any bytes taken for a packed program must neither crash nor read outside the
// source, and nothing streamed out may exceed the size its entry records.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "packed/memory_byte_source.h"
#include "packed/packed_reader.h"
#include "pellox/digests/sha2.h"

namespace {

// Mutated bytes almost never keep the index's SHA-256 right, and the reader stops there. When
// the input ends with a trailer whose index lies inside it, its SHA-256 is set to the index's
// own, so that the index's parsing and every check after it are reached.
void ResealIndex(std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kTrailer = qvl::packed::kTrailerSize;
    if (bytes.size() < kTrailer) return;
    std::uint8_t* trailer = bytes.data() + bytes.size() - kTrailer;
    if (std::memcmp(trailer, qvl::packed::kTrailerMagic.data(), 8) != 0) return;
    std::uint64_t indexOffset = 0;
    std::uint64_t indexSize = 0;
    std::memcpy(&indexOffset, trailer + 16, 8);
    std::memcpy(&indexSize, trailer + 24, 8);
    const std::uint64_t trailerStart = bytes.size() - kTrailer;
    if (indexOffset > trailerStart || indexSize > trailerStart - indexOffset) return;
    const auto digest = pellox::sha256(bytes.data() + indexOffset, indexSize);
    std::memcpy(trailer + 32, digest.data(), digest.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    ResealIndex(bytes);
    const qvl::packed::MemoryByteSource program(std::move(bytes));
    qvl::packed::SignatureStart(program);
    const auto index = qvl::packed::ReadIndex(program);
    if (!index) return 0;
    qvl::packed::CheckStoredBytes(program, *index);
    for (const qvl::packed::Entry& entry : index->entries) {
        std::uint64_t streamed = 0;
        qvl::packed::StreamEntry(program, entry, [&](const std::uint8_t*, std::size_t piece) {
            streamed += piece;
            return true;
        });
        if (streamed > entry.size) __builtin_trap();
        if (index->Find(entry.path) != &entry) __builtin_trap();
    }
    return 0;
}
