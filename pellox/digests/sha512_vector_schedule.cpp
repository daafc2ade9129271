// SHA-384/512 with the message schedule computed two words at a time in vector
// registers (AVX-512VL's 64-bit rotate on 128-bit lanes), so that the integer
// units are left to the rounds alone. The rounds then read W[t] + K[t] from a
// small table on the stack.
#include "pellox/digests/sha2_rounds.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <utility>

namespace pellox::detail {
namespace {

#define PELLOX_VEC __attribute__((target("avx512f,avx512vl,ssse3,bmi,bmi2"), always_inline)) inline

// x[j] holds W[2j], W[2j+1] of the current 16-word window.
struct Window {
    __m128i x[8];
};

PELLOX_VEC __m128i small0(__m128i v) {
    return _mm_xor_si128(_mm_xor_si128(_mm_ror_epi64(v, 1), _mm_ror_epi64(v, 8)),
                         _mm_srli_epi64(v, 7));
}

PELLOX_VEC __m128i small1(__m128i v) {
    return _mm_xor_si128(_mm_xor_si128(_mm_ror_epi64(v, 19), _mm_ror_epi64(v, 61)),
                         _mm_srli_epi64(v, 6));
}

PELLOX_VEC void store_wk(std::uint64_t* wk, int t, __m128i w) {
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha512Rounds + t));
    _mm_store_si128(reinterpret_cast<__m128i*>(wk + t), _mm_add_epi64(w, k));
}

// Words t and t+1 (t = 16 + 2S): W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16].
template <int S> PELLOX_VEC void schedule_pair(Window& w, std::uint64_t* wk) {
    constexpr int j = S % 8;
    __m128i& oldest = w.x[j];
    const __m128i minus15 = _mm_alignr_epi8(w.x[(j + 1) % 8], oldest, 8);
    const __m128i minus7 = _mm_alignr_epi8(w.x[(j + 5) % 8], w.x[(j + 4) % 8], 8);
    oldest = _mm_add_epi64(_mm_add_epi64(oldest, small0(minus15)),
                           _mm_add_epi64(minus7, small1(w.x[(j + 7) % 8])));
    store_wk(wk, 16 + 2 * S, oldest);
}

PELLOX_VEC void load_window(const std::uint8_t* block, Window& w, std::uint64_t* wk) {
    const __m128i byte_swap = _mm_set_epi64x(0x08090a0b0c0d0e0fULL, 0x0001020304050607ULL);
    for (int j = 0; j < 8; ++j) {
        w.x[j] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * j)),
                                  byte_swap);
        store_wk(wk, 2 * j, w.x[j]);
    }
}

struct State {
    std::uint64_t a, b, c, d, e, f, g, h, ab;
};

#if defined(__x86_64__)
// One round written out by hand: the compiler's version spends extra moves and
// adds its terms in an order that lengthens the chain from e to the next e.
// Ch is (e & f) + (~e & g), as the two terms share no bits. Maj(a, b, c) is
// b ^ ((a ^ b) & (b ^ c)), with b ^ c carried over from the round before.
PELLOX_VEC void one_round(State& s, const std::uint64_t& wk) {
    std::uint64_t t0, t1;
    __asm__("add %[wk], %[h]\n\t"
            "andn %[g], %[e], %[t1]\n\t"
            "add %[t1], %[h]\n\t"
            "mov %[f], %[t1]\n\t"
            "and %[e], %[t1]\n\t"
            "add %[t1], %[h]\n\t"
            "rorx $14, %[e], %[t0]\n\t"
            "rorx $18, %[e], %[t1]\n\t"
            "xor %[t1], %[t0]\n\t"
            "rorx $41, %[e], %[t1]\n\t"
            "xor %[t1], %[t0]\n\t"
            "add %[t0], %[h]\n\t"
            "add %[h], %[d]\n\t"
            "rorx $28, %[a], %[t0]\n\t"
            "rorx $34, %[a], %[t1]\n\t"
            "xor %[t1], %[t0]\n\t"
            "rorx $39, %[a], %[t1]\n\t"
            "xor %[t1], %[t0]\n\t"
            "mov %[a], %[t1]\n\t"
            "xor %[b], %[t1]\n\t"
            "and %[t1], %[ab]\n\t"
            "xor %[b], %[ab]\n\t"
            "add %[t0], %[ab]\n\t"
            "add %[ab], %[h]"
            : [h] "+r"(s.h), [d] "+r"(s.d), [ab] "+r"(s.ab), [t0] "=&r"(t0), [t1] "=&r"(t1)
            : [a] "r"(s.a), [b] "r"(s.b), [e] "r"(s.e), [f] "r"(s.f), [g] "r"(s.g), [wk] "m"(wk)
            : "cc");
    // h now holds the new a, d the new e; the rest move down one place.
    s = State{s.h, s.a, s.b, s.c, s.d, s.e, s.f, s.g, t1};
}
#else
PELLOX_VEC void one_round(State& s, const std::uint64_t& wk) {
    round(s.a, s.b, s.c, s.d, s.e, s.f, s.g, s.h, s.ab, wk);
}
#endif

// Two rounds of this block beside one schedule step of the next, so the
// schedule's long dependency chain overlaps the rounds instead of preceding them.
template <int... S>
PELLOX_VEC void rounds_beside_schedule(State& s, const std::uint64_t* wk, Window& w,
                                       std::uint64_t* next, std::integer_sequence<int, S...>) {
    ((one_round(s, wk[2 * S]), one_round(s, wk[2 * S + 1]), schedule_pair<S>(w, next)), ...);
}

template <int First, int... T>
PELLOX_VEC void rounds(State& s, const std::uint64_t* wk, std::integer_sequence<int, T...>) {
    (one_round(s, wk[First + T]), ...);
}

template <int... S>
PELLOX_VEC void schedule_all(Window& w, std::uint64_t* wk, std::integer_sequence<int, S...>) {
    (schedule_pair<S>(w, wk), ...);
}

#undef PELLOX_VEC

} // namespace

__attribute__((target("avx512f,avx512vl,ssse3,bmi,bmi2"))) void
sha512_blocks_vector_schedule(std::uint64_t (&h)[8], const std::uint8_t* p, std::size_t count) {
    if (!count) return;
    alignas(16) std::uint64_t tables[2][80];
    Window w;
    load_window(p, w, tables[0]);
    schedule_all(w, tables[0], std::make_integer_sequence<int, 32>{});

    for (std::size_t i = 0; i < count; ++i, p += 128) {
        const std::uint64_t* wk = tables[i & 1];
        std::uint64_t* next = tables[(i + 1) & 1];
        // Hide where the table lies, so the rounds read it with one load each
        // instead of the compiler forwarding vector lanes or juggling offsets.
        __asm__ volatile("" : "+r"(wk), "+r"(next) : : "memory");
        State s{h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[1] ^ h[2]};
        if (i + 1 < count) {
            load_window(p + 128, w, next);
            rounds_beside_schedule(s, wk, w, next, std::make_integer_sequence<int, 32>{});
            rounds<64>(s, wk, std::make_integer_sequence<int, 16>{});
        } else {
            rounds<0>(s, wk, std::make_integer_sequence<int, 80>{});
        }
        h[0] += s.a;
        h[1] += s.b;
        h[2] += s.c;
        h[3] += s.d;
        h[4] += s.e;
        h[5] += s.f;
        h[6] += s.g;
        h[7] += s.h;
    }
}

} // namespace pellox::detail

#else

namespace pellox::detail {
void sha512_blocks_vector_schedule(std::uint64_t (&h)[8], const std::uint8_t* p,
                                   std::size_t count) {
    sha512_blocks_portable(h, p, count);
}
} // namespace pellox::detail

#endif
