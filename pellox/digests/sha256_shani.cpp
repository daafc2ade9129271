// SHA-256 with the x86 SHA extensions. The state is kept as the two halves the
// instructions want (ABEF and CDGH); each group of four rounds loads its
// message words, and the schedule for later groups is built with
// SHA256MSG1/MSG2 while the rounds run.
#include "pellox/digests/sha2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <utility>

namespace pellox::detail {
namespace {

#define PELLOX_SHANI __attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline

struct Lanes {
    __m128i abef, cdgh;
    __m128i msg[4]; // message words of the groups g, g+1, g+2, g+3 (mod 4)
};

template <int G> PELLOX_SHANI void group(Lanes& s) {
    __m128i& cur = s.msg[G % 4];
    __m128i& prev = s.msg[(G + 3) % 4];
    __m128i& next = s.msg[(G + 1) % 4];
    __m128i wk = _mm_add_epi32(
        cur, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256Rounds + 4 * G)));
    s.cdgh = _mm_sha256rnds2_epu32(s.cdgh, s.abef, wk);
    if constexpr (G >= 3 && G <= 14) {
        next = _mm_add_epi32(next, _mm_alignr_epi8(cur, prev, 4));
        next = _mm_sha256msg2_epu32(next, cur);
    }
    wk = _mm_shuffle_epi32(wk, 0x0E);
    s.abef = _mm_sha256rnds2_epu32(s.abef, s.cdgh, wk);
    if constexpr (G >= 1 && G <= 12) prev = _mm_sha256msg1_epu32(prev, cur);
}

template <int... G> PELLOX_SHANI void all_groups(Lanes& s, std::integer_sequence<int, G...>) {
    (group<G>(s), ...);
}

} // namespace

__attribute__((target("sha,sse4.1,ssse3"))) void
sha256_blocks_shani(std::uint32_t (&h)[8], const std::uint8_t* p, std::size_t count) {
    const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    Lanes s;
    s.abef = _mm_alignr_epi8(cdab, efgh, 8);
    s.cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count; --count, p += 64) {
        const __m128i abef_in = s.abef, cdgh_in = s.cdgh;
        for (int i = 0; i < 4; ++i)
            s.msg[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), byte_swap);
        all_groups(s, std::make_integer_sequence<int, 16>{});
        s.abef = _mm_add_epi32(s.abef, abef_in);
        s.cdgh = _mm_add_epi32(s.cdgh, cdgh_in);
    }

    const __m128i feba = _mm_shuffle_epi32(s.abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(s.cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#undef PELLOX_SHANI

} // namespace pellox::detail

#else

namespace pellox::detail {
void sha256_blocks_shani(std::uint32_t (&h)[8], const std::uint8_t* p, std::size_t count) {
    sha256_blocks_portable(h, p, count);
}
} // namespace pellox::detail

#endif
