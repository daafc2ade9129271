// The fast paths against the plain forms: the one-table CRC-32 written out here,
// and the portable compression functions of the library, over many lengths
// around the block sizes and from unaligned starts.
#include "digest_catalog.h"

#include "pellox/digests/padding.h"

#include <gtest/gtest.h>

namespace pellox::testing {
namespace {

// The straightforward CRC-32: one 256-entry table, one byte per step.
std::uint32_t crc32_one_table(const std::uint8_t* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t reg = 0xFFFFFFFFu;
    while (n--)
        reg = (reg >> 8) ^ table[(reg ^ *p++) & 0xFF];
    return ~reg;
}

std::vector<std::size_t> lengths_to_try() {
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n <= 300; ++n)
        out.push_back(n);
    for (std::size_t edge = 384; edge <= 4096; edge += 64)
        for (std::size_t d : {edge - 1, edge, edge + 1, edge + 17})
            out.push_back(d);
    out.push_back(65536 + 5);
    return out;
}

TEST(DigestPaths, CrcMatchesOneTableFormOnEveryPath) {
    const Bytes data = pattern(70000);
    for (std::size_t offset : {0, 1, 3, 7, 13}) {
        for (std::size_t n : lengths_to_try()) {
            const std::uint8_t* p = data.data() + offset;
            const std::uint32_t want = crc32_one_table(p, n);
            ASSERT_EQ(crc32(p, n, DigestPath::Portable), want) << n << " bytes at +" << offset;
            ASSERT_EQ(crc32(p, n, DigestPath::Fastest), want) << n << " bytes at +" << offset;
        }
    }
}

TEST(DigestPaths, FastestAgreesWithPortable) {
    const Bytes data = pattern(70000, 7);
    for (const CatalogEntry& digest : catalog()) {
        for (std::size_t offset : {0, 1, 5}) {
            for (std::size_t n : lengths_to_try()) {
                const std::uint8_t* p = data.data() + offset;
                ASSERT_EQ(digest.run(p, n, DigestPath::Fastest),
                          digest.run(p, n, DigestPath::Portable))
                    << digest.name << ", " << n << " bytes at +" << offset;
            }
        }
    }
}

TEST(DigestPadding, BitLengthCarriesIntoTheHighWord) {
    std::uint8_t field[16];
    encode_bit_length_be(std::size_t(3), field);
    EXPECT_EQ(field[15], 24);
    EXPECT_EQ(field[7], 0);
    // 512 MiB is 2^32 bits: the count must not wrap in a 32-bit size_t.
    encode_bit_length_be(std::size_t(1) << 29, field);
    EXPECT_EQ(field[11], 1);
    EXPECT_EQ(field[15], 0);
    EXPECT_EQ(field[12], 0);
    if constexpr (sizeof(std::size_t) == 8) {
        // 2^61 + 1 bytes is 2^64 + 8 bits: the 2^64 bit lands in the ninth byte
        // from the end.
        encode_bit_length_be((std::size_t(1) << 61) + 1, field);
        EXPECT_EQ(field[15], 8);
        EXPECT_EQ(field[8], 0);
        EXPECT_EQ(field[7], 1);
    }
}

} // namespace
} // namespace pellox::testing
