/*
 * Computes MD5 in one pass. feed_padded supplies the message blocks with the bit length as 8
 * little-endian bytes, each 64-byte block is mixed into four 32-bit state words by 64 steps in
 * four rounds, and the state is written out little-endian.
 */
#include "pellox/digests/md5.h"

#include "pellox/digests/byte_order.h"
#include "pellox/digests/padding.h"

#include <bit>

namespace pellox {
namespace {

// The boolean functions of the four rounds. G is written as a sum of two
// disjoint terms so both halves can be added without waiting on each other.
struct F {
    // For each bit, the result is c where b is 1 and d where b is 0, computed without a separate
    // NOT.
    static std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return d ^ (b & (c ^ d));
    }
};
struct G {
    static std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The result equals (b & d) | (c & ~d). Because the two terms never share a set bit,
        // adding them gives the same value as or-ing them.
        return (d & b) + (~d & c);
    }
};
struct H {
    static std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The per-bit parity of the three words.
        return b ^ c ^ d;
    }
};
struct I {
    static std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Because of the OR with ~d, every bit where d is 0 becomes the inverse of c.
        return c ^ (b | ~d);
    }
};

// The caller rotates the argument order each step (a,b,c,d, then d,a,b,c, and so on), so the four
// variables trade roles without any moves.
template <typename Round, int Shift>
inline void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t word, std::uint32_t constant) {
    // Addition is modulo 2^32 and order-independent, so splitting the sum this way does not change
    // the result.
    a += word + constant; // independent of the previous step, so it runs ahead
    a += Round::mix(b, c, d);
    a = b + std::rotl(a, Shift);
}

// s is updated in place across calls, so the full blocks and the padded final blocks that
// feed_padded passes in separate calls chain together.
void compress(std::uint32_t (&s)[4], const std::uint8_t* block, std::size_t count) {
    for (; count; --count, block += 64) {
        std::uint32_t m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = bytes::load_le32(block + 4 * i);
        std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3];

        // Round 1 takes the words in order 0 to 15.
        step<F, 7>(a, b, c, d, m[0], 0xd76aa478);
        step<F, 12>(d, a, b, c, m[1], 0xe8c7b756);
        step<F, 17>(c, d, a, b, m[2], 0x242070db);
        step<F, 22>(b, c, d, a, m[3], 0xc1bdceee);
        step<F, 7>(a, b, c, d, m[4], 0xf57c0faf);
        step<F, 12>(d, a, b, c, m[5], 0x4787c62a);
        step<F, 17>(c, d, a, b, m[6], 0xa8304613);
        step<F, 22>(b, c, d, a, m[7], 0xfd469501);
        step<F, 7>(a, b, c, d, m[8], 0x698098d8);
        step<F, 12>(d, a, b, c, m[9], 0x8b44f7af);
        step<F, 17>(c, d, a, b, m[10], 0xffff5bb1);
        step<F, 22>(b, c, d, a, m[11], 0x895cd7be);
        step<F, 7>(a, b, c, d, m[12], 0x6b901122);
        step<F, 12>(d, a, b, c, m[13], 0xfd987193);
        step<F, 17>(c, d, a, b, m[14], 0xa679438e);
        step<F, 22>(b, c, d, a, m[15], 0x49b40821);

        // Round 2 takes word (1 + 5i) mod 16, giving 1, 6, 11, 0, and so on.
        step<G, 5>(a, b, c, d, m[1], 0xf61e2562);
        step<G, 9>(d, a, b, c, m[6], 0xc040b340);
        step<G, 14>(c, d, a, b, m[11], 0x265e5a51);
        step<G, 20>(b, c, d, a, m[0], 0xe9b6c7aa);
        step<G, 5>(a, b, c, d, m[5], 0xd62f105d);
        step<G, 9>(d, a, b, c, m[10], 0x02441453);
        step<G, 14>(c, d, a, b, m[15], 0xd8a1e681);
        step<G, 20>(b, c, d, a, m[4], 0xe7d3fbc8);
        step<G, 5>(a, b, c, d, m[9], 0x21e1cde6);
        step<G, 9>(d, a, b, c, m[14], 0xc33707d6);
        step<G, 14>(c, d, a, b, m[3], 0xf4d50d87);
        step<G, 20>(b, c, d, a, m[8], 0x455a14ed);
        step<G, 5>(a, b, c, d, m[13], 0xa9e3e905);
        step<G, 9>(d, a, b, c, m[2], 0xfcefa3f8);
        step<G, 14>(c, d, a, b, m[7], 0x676f02d9);
        step<G, 20>(b, c, d, a, m[12], 0x8d2a4c8a);

        // Round 3 takes word (5 + 3i) mod 16, giving 5, 8, 11, 14, 1, and so on.
        step<H, 4>(a, b, c, d, m[5], 0xfffa3942);
        step<H, 11>(d, a, b, c, m[8], 0x8771f681);
        step<H, 16>(c, d, a, b, m[11], 0x6d9d6122);
        step<H, 23>(b, c, d, a, m[14], 0xfde5380c);
        step<H, 4>(a, b, c, d, m[1], 0xa4beea44);
        step<H, 11>(d, a, b, c, m[4], 0x4bdecfa9);
        step<H, 16>(c, d, a, b, m[7], 0xf6bb4b60);
        step<H, 23>(b, c, d, a, m[10], 0xbebfbc70);
        step<H, 4>(a, b, c, d, m[13], 0x289b7ec6);
        step<H, 11>(d, a, b, c, m[0], 0xeaa127fa);
        step<H, 16>(c, d, a, b, m[3], 0xd4ef3085);
        step<H, 23>(b, c, d, a, m[6], 0x04881d05);
        step<H, 4>(a, b, c, d, m[9], 0xd9d4d039);
        step<H, 11>(d, a, b, c, m[12], 0xe6db99e5);
        step<H, 16>(c, d, a, b, m[15], 0x1fa27cf8);
        step<H, 23>(b, c, d, a, m[2], 0xc4ac5665);

        // Round 4 takes word 7i mod 16, giving 0, 7, 14, 5, and so on.
        step<I, 6>(a, b, c, d, m[0], 0xf4292244);
        step<I, 10>(d, a, b, c, m[7], 0x432aff97);
        step<I, 15>(c, d, a, b, m[14], 0xab9423a7);
        step<I, 21>(b, c, d, a, m[5], 0xfc93a039);
        step<I, 6>(a, b, c, d, m[12], 0x655b59c3);
        step<I, 10>(d, a, b, c, m[3], 0x8f0ccc92);
        step<I, 15>(c, d, a, b, m[10], 0xffeff47d);
        step<I, 21>(b, c, d, a, m[1], 0x85845dd1);
        step<I, 6>(a, b, c, d, m[8], 0x6fa87e4f);
        step<I, 10>(d, a, b, c, m[15], 0xfe2ce6e0);
        step<I, 15>(c, d, a, b, m[6], 0xa3014314);
        step<I, 21>(b, c, d, a, m[13], 0x4e0811a1);
        step<I, 6>(a, b, c, d, m[4], 0xf7537e82);
        step<I, 10>(d, a, b, c, m[11], 0xbd3af235);
        step<I, 15>(c, d, a, b, m[2], 0x2ad7d2bb);
        step<I, 21>(b, c, d, a, m[9], 0xeb86d391);

        // Each block's result is added to the state it started from.
        s[0] += a;
        s[1] += b;
        s[2] += c;
        s[3] += d;
    }
}

} // namespace

Md5Digest md5(const std::uint8_t* data, std::size_t size) {
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint8_t length[8];
    // The shift gives the bit count modulo 2^64. For a byte count of 2^61 or more, the high bits
    // are dropped, which matches MD5's length field.
    bytes::store_le64(length, std::uint64_t(size) << 3);
    // A 3-byte message has no full block and needs 3 + 1 + 8 = 12 bytes, so one final block. A
    // 60-byte tail needs 69 bytes, so two final blocks.
    feed_padded<64>(data, size, length,
                    [&](const std::uint8_t* blocks, std::size_t n) { compress(state, blocks, n); });
    Md5Digest out;
    // The digest is the four state words stored little-endian, in order.
    for (int i = 0; i < 4; ++i)
        bytes::store_le32(out.data() + 4 * i, state[i]);
    return out;
}

} // namespace pellox
