#pragma once

// The SHA-2 round structure shared by the compression functions: one template
// for both word sizes, with what differs (round count, constants, rotations)
// in Shape<Word>.
#include "pellox/digests/byte_order.h"
#include "pellox/digests/sha2.h"

#include <bit>

namespace pellox::detail {

// What differs between the two word sizes: round count, constants, rotations.
template <typename Word> struct Shape;

template <> struct Shape<std::uint32_t> {
    static constexpr int rounds = 64;
    static constexpr const std::uint32_t* k = kSha256Rounds;
    static std::uint32_t load(const std::uint8_t* p) { return bytes::load_be32(p); }
    static std::uint32_t big0(std::uint32_t x) {
        return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
    }
    static std::uint32_t big1(std::uint32_t x) {
        return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
    }
    static std::uint32_t small0(std::uint32_t x) {
        return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3);
    }
    static std::uint32_t small1(std::uint32_t x) {
        return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
    }
};

template <> struct Shape<std::uint64_t> {
    static constexpr int rounds = 80;
    static constexpr const std::uint64_t* k = kSha512Rounds;
    static std::uint64_t load(const std::uint8_t* p) { return bytes::load_be64(p); }
    static std::uint64_t big0(std::uint64_t x) {
        return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39);
    }
    static std::uint64_t big1(std::uint64_t x) {
        return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41);
    }
    static std::uint64_t small0(std::uint64_t x) {
        return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7);
    }
    static std::uint64_t small1(std::uint64_t x) {
        return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6);
    }
};

// One round; wk is the message word plus the round constant. Maj(a, b, c) is
// computed as b ^ ((a ^ b) & (b ^ c)), where b ^ c is the previous round's
// a ^ b, which the caller carries in ab.
template <typename Word>
[[gnu::always_inline]] inline void round(Word& a, Word& b, Word& c, Word& d, Word& e, Word& f,
                                         Word& g, Word& h, Word& ab, Word wk) {
    using S = Shape<Word>;
    const Word t1 = h + S::big1(e) + ((e & f) ^ (~e & g)) + wk;
    const Word bc = ab;
    ab = a ^ b;
    const Word t2 = S::big0(a) + (b ^ (ab & bc));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
}

template <typename Word>
[[gnu::always_inline]] inline void compress(Word (&h)[8], const std::uint8_t* p,
                                            std::size_t count) {
    using S = Shape<Word>;
    for (; count; --count, p += 16 * sizeof(Word)) {
        Word w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = S::load(p + i * sizeof(Word));
        Word a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        Word ab = b ^ c;
        for (int t = 0; t < S::rounds; t += 16) {
#pragma GCC unroll 16
            for (int i = 0; i < 16; ++i) {
                if (t)
                    w[i] +=
                        S::small1(w[(i + 14) & 15]) + w[(i + 9) & 15] + S::small0(w[(i + 1) & 15]);
                round(a, b, c, d, e, f, g, hh, ab, Word(S::k[t + i] + w[i]));
            }
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
}

} // namespace pellox::detail
