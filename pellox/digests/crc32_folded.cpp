// CRC-32 by folding 64 bytes at a time with carry-less multiplication, then a
// Barrett reduction to 32 bits. The constants are x^k mod P for the reflected
// polynomial, precomputed for fold distances of 512, 128, 64 and 32 bits.
#include "pellox/digests/crc32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace pellox::detail {

namespace {

#define PELLOX_CLMUL __attribute__((target("pclmul,sse4.1"), always_inline)) inline

PELLOX_CLMUL __m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Moves 128 bits of remainder forward by the distance k encodes and adds the
// data found there.
PELLOX_CLMUL __m128i fold(__m128i acc, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

#undef PELLOX_CLMUL

} // namespace

__attribute__((target("pclmul,sse4.1"))) std::uint32_t
crc32_update_folded(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
    const __m128i k512 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k128 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k64 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

    __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x2 = load(data + 16);
    __m128i x3 = load(data + 32);
    __m128i x4 = load(data + 48);
    data += 64;
    size -= 64;
    for (; size >= 64; data += 64, size -= 64) {
        x1 = fold(x1, k512, load(data));
        x2 = fold(x2, k512, load(data + 16));
        x3 = fold(x3, k512, load(data + 32));
        x4 = fold(x4, k512, load(data + 48));
    }
    x1 = fold(x1, k128, x2);
    x1 = fold(x1, k128, x3);
    x1 = fold(x1, k128, x4);
    for (; size >= 16; data += 16, size -= 16)
        x1 = fold(x1, k128, load(data));

    // 128 -> 64 bits, then 64 -> 32 bits with a Barrett reduction.
    x2 = _mm_clmulepi64_si128(x1, k128, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k64, 0x00), x2);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

} // namespace pellox::detail

#else

namespace pellox::detail {
std::uint32_t crc32_update_folded(std::uint32_t reg, const std::uint8_t* data, std::size_t size) {
    return crc32_update_sliced(reg, data, size);
}
} // namespace pellox::detail

#endif
