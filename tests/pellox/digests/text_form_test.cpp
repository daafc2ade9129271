/*
 * Checks the two text forms the library gives digests: hex_text as upper-case pairs in byte order,
 * and decimal_text as unpadded decimal over the full 32-bit range.
 */
#include "pellox/digests/text_form.h"

#include <gtest/gtest.h>

namespace pellox {
namespace {

TEST(TextForm, HexIsUpperCasePairsInOutputOrder) {
    const std::uint8_t bytes[] = {0x00, 0x0A, 0xAB, 0xF0, 0xFF, 0x9C};
    EXPECT_EQ(hex_text(bytes, sizeof bytes), "000AABF0FF9C");
    EXPECT_EQ(hex_text(bytes, 0), "");
}

TEST(TextForm, DecimalHasNoPaddingAndCoversTheUnsignedRange) {
    EXPECT_EQ(decimal_text(0), "0");
    EXPECT_EQ(decimal_text(7), "7");
    EXPECT_EQ(decimal_text(999999999), "999999999");
    // The decimal form of the CRC-32 check value, as the DLL tests expect it.
    EXPECT_EQ(decimal_text(0xCBF43926u), "3421780262");
    EXPECT_EQ(decimal_text(0xFFFFFFFFu), "4294967295");
}

} // namespace
} // namespace pellox
