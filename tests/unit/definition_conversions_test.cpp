/*
 * Checks the lenient conversions of definition text into numbers, flags, 16-bit integers and
 * booleans. Number reads a leading number and fails only on overflow. Flag tests that number for
 * non-zero. Int16 rounds half to even and range-checks. Strict16 also requires the whole text to
 * be the number. Bool accepts the words true and false as well as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "setup/definition/conversions.h"

namespace qvl {
namespace {

struct NumberCase {
    const char* text;
    double expected;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsTheLeadingNumber) {
    const auto value = Number(GetParam().text);
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_DOUBLE_EQ(*value, GetParam().expected) << GetParam().text;
}

// Blanks, tabs and line feeds are skipped anywhere but a carriage return stops. One sign may
// precede the digits ("- 3" gives -3, "--1" gives 0), and a second dot stops. The exponent can be
// e or D. "&H" and "&O" read hex and octal digits up to the first invalid one ("&O19" gives 1).
// Text with no digits gives 0, not an error.
INSTANTIATE_TEST_SUITE_P(
    Lenient, NumberTest,
    ::testing::Values(NumberCase{"1", 1}, NumberCase{"", 0}, NumberCase{"abc", 0},
                      NumberCase{"12abc", 12}, NumberCase{" 2.5", 2.5},
                      NumberCase{"1 2 3", 123}, // blanks skipped anywhere
                      NumberCase{"\t4\n2", 42}, // tabs and line feeds too
                      NumberCase{"1\r2", 1},    // a carriage return stops
                      NumberCase{"-0.5", -0.5}, NumberCase{"+7", 7}, NumberCase{"- 3", -3},
                      NumberCase{".5", 0.5}, NumberCase{"1.2.3", 1.2}, NumberCase{"--1", 0},
                      NumberCase{"1e3", 1000}, NumberCase{"2D2", 200}, NumberCase{"1e", 1},
                      NumberCase{"1e-2x", 0.01}, NumberCase{"3MB", 3}, NumberCase{"&H1F", 31},
                      NumberCase{"&h1fz", 31}, NumberCase{"&O17", 15}, NumberCase{"&O19", 1},
                      NumberCase{"&H", 0}, NumberCase{"&X1", 0}, NumberCase{"True", 0}));

TEST(Number, OverflowIsAnError) {
    // 1e400 exceeds the double range while 1e300 fits, so only the first fails.
    EXPECT_FALSE(Number("1e400").has_value());
    EXPECT_TRUE(Number("1e300").has_value());
}

TEST(Flag, IsOnForAnyNonZeroNumber) {
    // Any non-zero value is on, even 0.1. Non-numeric text reads as 0 and is off, and only an
    // overflowing number gives nullopt.
    EXPECT_EQ(Flag("1"), std::optional<bool>(true));
    EXPECT_EQ(Flag("-1"), std::optional<bool>(true));
    EXPECT_EQ(Flag("0.1"), std::optional<bool>(true));
    EXPECT_EQ(Flag("0"), std::optional<bool>(false));
    EXPECT_EQ(Flag(""), std::optional<bool>(false));
    EXPECT_EQ(Flag("yes"), std::optional<bool>(false));
    EXPECT_EQ(Flag("1e999"), std::nullopt);
}

struct Int16Case {
    const char* text;
    std::optional<int16_t> expected;
};

class Int16Test : public ::testing::TestWithParam<Int16Case> {};

TEST_P(Int16Test, RoundsHalfToEvenWithinRange) {
    EXPECT_EQ(Int16(GetParam().text), GetParam().expected) << GetParam().text;
}

// Exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2); other values go
// to the nearest. The range check applies after rounding: 32767.5 becomes 32768 and fails, while
// -32768.5 becomes -32768 and passes. "&HFFFF" is 65535, not -1.
INSTANTIATE_TEST_SUITE_P(
    Rounding, Int16Test,
    ::testing::Values(Int16Case{"2.5", 2}, Int16Case{" 2.5", 2}, Int16Case{"3.5", 4},
                      Int16Case{"2.51", 3}, Int16Case{"-0.5", 0}, Int16Case{"-1.5", -2},
                      Int16Case{"-2.5", -2}, Int16Case{"x", 0}, Int16Case{"&H1F", 31},
                      Int16Case{"32767", 32767}, Int16Case{"32767.5", std::nullopt},
                      Int16Case{"32768", std::nullopt}, Int16Case{"-32768", -32768},
                      Int16Case{"-32768.5", -32768}, Int16Case{"-32769", std::nullopt},
                      Int16Case{"&HFFFF", std::nullopt}, Int16Case{"1e10", std::nullopt}));

struct StrictCase {
    const char* text;
    std::optional<int16_t> expected;
};

class Strict16Test : public ::testing::TestWithParam<StrictCase> {};

TEST_P(Strict16Test, NeedsTheWholeTextToBeANumber) {
    EXPECT_EQ(Strict16(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks and tabs around the number are allowed, but inner blanks, leftover text and empty or
// sign-only text fail. Rounding and the 16-bit range still apply, as "2.5" and "40000" show.
INSTANTIATE_TEST_SUITE_P(
    Whole, Strict16Test,
    ::testing::Values(StrictCase{"5", 5}, StrictCase{" 5 ", 5}, StrictCase{"\t-3\t", -3},
                      StrictCase{"2.5", 2}, StrictCase{"1e2", 100}, StrictCase{"&H10", 16},
                      StrictCase{"", std::nullopt}, StrictCase{"   ", std::nullopt},
                      StrictCase{"5x", std::nullopt}, StrictCase{"1 2", std::nullopt},
                      StrictCase{"abc", std::nullopt}, StrictCase{"-", std::nullopt},
                      StrictCase{"40000", std::nullopt}));

struct BoolCase {
    const char* text;
    std::optional<bool> expected;
};

class BoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolTest, ReadsWordsAndNumbers) {
    EXPECT_EQ(Bool(GetParam().text), GetParam().expected) << GetParam().text;
}

// true and false are accepted in any case and after a leading blank. Numbers count as true when
// non-zero. Any other text, including empty, "yes" and "truex", gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Words, BoolTest,
    ::testing::Values(BoolCase{"true", true}, BoolCase{"FALSE", false}, BoolCase{"True", true},
                      BoolCase{" false", false}, BoolCase{"7", true}, BoolCase{"0", false},
                      BoolCase{"-1", true}, BoolCase{"x", std::nullopt}, BoolCase{"", std::nullopt},
                      BoolCase{"yes", std::nullopt}, BoolCase{"truex", std::nullopt}));

} // namespace
} // namespace qvl
