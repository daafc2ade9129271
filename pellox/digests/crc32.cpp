/*
 * Computes CRC-32 with eight-way table slicing. On x86 with PCLMUL and SSE4.1, an input of at
 * least 64 bytes first has its leading multiple of 16 bytes handed to the folding routine. Both
 * routines advance the same raw register, so the sliced loop simply continues from the folded
 * result. crc32 presets the register to all ones and inverts the final value.
 */
#include "pellox/digests/crc32.h"

#include "pellox/digests/cpu_features.h"

#include <array>
#include <cstring>

namespace pellox {
namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

using SliceTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the classic byte table; table k advances a byte that sits k bytes
// further from the end of an 8-byte word, so eight bytes cost eight lookups
// without a serial chain between them.
constexpr SliceTables make_slice_tables() {
    SliceTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c >> 1) ^ ((c & 1u) ? kReflectedPolynomial : 0u);
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
    return t;
}

// Built at compile time because it is constexpr.
constexpr SliceTables kSlices = make_slice_tables();

std::uint32_t load_le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

namespace detail {

std::uint32_t crc32_update_sliced(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
    while (size >= 8) {
        // The 32-bit register covers only the first four bytes of the word. Those bytes lie
        // farthest from the word's end, so they use tables 7 to 4, and the last byte of hi uses
        // table 0.
        const std::uint32_t lo = load_le32(data) ^ reg;
        const std::uint32_t hi = load_le32(data + 4);
        reg = kSlices[7][lo & 0xFF] ^ kSlices[6][(lo >> 8) & 0xFF] ^ kSlices[5][(lo >> 16) & 0xFF] ^
              kSlices[4][lo >> 24] ^ kSlices[3][hi & 0xFF] ^ kSlices[2][(hi >> 8) & 0xFF] ^
              kSlices[1][(hi >> 16) & 0xFF] ^ kSlices[0][hi >> 24];
        data += 8;
        size -= 8;
    }
    // Handles the remaining 0 to 7 bytes one at a time.
    while (size--)
        reg = (reg >> 8) ^ kSlices[0][(reg ^ *data++) & 0xFF];
    return reg;
}

} // namespace detail

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, DigestPath path) {
    std::uint32_t reg = 0xFFFFFFFFu;
    const CpuFeatures& cpu = cpu_features();
    // The Portable path, or an input shorter than 64 bytes, goes straight to the sliced loop.
    if (path == DigestPath::Fastest && cpu.pclmul && cpu.sse41 && size >= 64) {
        // For example, a size of 100 gives folded = 96, and 4 bytes are left for the sliced loop.
        const std::size_t folded = size & ~std::size_t(15);
        reg = detail::crc32_update_folded(reg, data, folded);
        data += folded;
        size -= folded;
    }
    return ~detail::crc32_update_sliced(reg, data, size);
}

} // namespace pellox
