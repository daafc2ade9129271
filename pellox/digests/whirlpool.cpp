#include "pellox/digests/whirlpool.h"

#include "pellox/digests/byte_order.h"
#include "pellox/digests/padding.h"

namespace pellox {
namespace {

constexpr int kRounds = 10;

using Sbox = std::array<std::uint8_t, 256>;

// The S-box is built from its 4-bit mini-boxes E, E^-1 and R, as the design
// describes, rather than typed in as 256 numbers.
constexpr Sbox make_sbox() {
    constexpr std::uint8_t e[16] = {1, 0xB, 9, 0xC, 0xD, 6, 0xF, 3, 0xE, 8, 7, 4, 0xA, 2, 5, 0};
    constexpr std::uint8_t r[16] = {7, 0xC, 0xB, 0xD, 0xE, 4, 9, 0xF, 6, 3, 8, 0xA, 2, 5, 1, 0};
    std::uint8_t e_inv[16] = {};
    for (int i = 0; i < 16; ++i)
        e_inv[e[i]] = std::uint8_t(i);
    Sbox s{};
    for (int u = 0; u < 256; ++u) {
        const std::uint8_t left = e[u >> 4], right = e_inv[u & 0xF];
        const std::uint8_t mid = r[left ^ right];
        s[u] = std::uint8_t(e[left ^ mid] << 4 | e_inv[right ^ mid]);
    }
    return s;
}

constexpr Sbox kSbox = make_sbox();

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = std::uint8_t((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
        b >>= 1;
    }
    return product;
}

using Tables = std::array<std::array<std::uint64_t, 256>, 8>;

// Table k maps a byte in column k to its row's contribution after the S-box
// and the matrix (first row 1, 1, 4, 1, 8, 5, 2, 9): table 0 rotated by 8k bits.
constexpr Tables make_tables() {
    constexpr std::uint8_t row[8] = {1, 1, 4, 1, 8, 5, 2, 9};
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        std::uint64_t v = 0;
        for (int j = 0; j < 8; ++j)
            v = (v << 8) | gf_mul(kSbox[x], row[j]);
        for (int k = 0; k < 8; ++k)
            t[k][x] = k ? (v >> (8 * k)) | (v << (64 - 8 * k)) : v;
    }
    return t;
}

constexpr Tables kTables = make_tables();

// Round constant r: S-box entries 8(r-1) .. 8(r-1)+7 in the first row.
constexpr std::array<std::uint64_t, kRounds> make_round_constants() {
    std::array<std::uint64_t, kRounds> rc{};
    for (int r = 0; r < kRounds; ++r)
        for (int j = 0; j < 8; ++j)
            rc[r] = (rc[r] << 8) | kSbox[8 * r + j];
    return rc;
}

constexpr auto kRoundConstants = make_round_constants();

// One application of the round function to the 8x8 byte matrix held as eight
// big-endian rows: output row i takes byte k of row i-k through table k.
inline void round_function(const std::uint64_t (&in)[8], std::uint64_t (&out)[8]) {
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        out[i] = kTables[0][in[i] >> 56] ^ kTables[1][(in[(i + 7) & 7] >> 48) & 0xFF] ^
                 kTables[2][(in[(i + 6) & 7] >> 40) & 0xFF] ^
                 kTables[3][(in[(i + 5) & 7] >> 32) & 0xFF] ^
                 kTables[4][(in[(i + 4) & 7] >> 24) & 0xFF] ^
                 kTables[5][(in[(i + 3) & 7] >> 16) & 0xFF] ^
                 kTables[6][(in[(i + 2) & 7] >> 8) & 0xFF] ^ kTables[7][in[(i + 1) & 7] & 0xFF];
}

void compress(std::uint64_t (&hash)[8], const std::uint8_t* block, std::size_t count) {
    for (; count; --count, block += 64) {
        std::uint64_t message[8], key[8], state[8], next[8];
        for (int i = 0; i < 8; ++i) {
            message[i] = bytes::load_be64(block + 8 * i);
            key[i] = hash[i];
            state[i] = message[i] ^ key[i];
        }
        for (int r = 0; r < kRounds; ++r) {
            round_function(key, next);
            next[0] ^= kRoundConstants[r];
            for (int i = 0; i < 8; ++i)
                key[i] = next[i];
            round_function(state, next);
            for (int i = 0; i < 8; ++i)
                state[i] = next[i] ^ key[i];
        }
        for (int i = 0; i < 8; ++i)
            hash[i] ^= state[i] ^ message[i];
    }
}

} // namespace

namespace detail {
std::uint8_t whirlpool_sbox(std::uint8_t x) {
    return kSbox[x];
}
} // namespace detail

WhirlpoolDigest whirlpool(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash[8] = {};
    std::uint8_t length[32];
    encode_bit_length_be(size, length);
    feed_padded<64>(data, size, length,
                    [&](const std::uint8_t* p, std::size_t n) { compress(hash, p, n); });
    WhirlpoolDigest out;
    for (int i = 0; i < 8; ++i)
        bytes::store_be64(out.data() + 8 * i, hash[i]);
    return out;
}

} // namespace pellox
