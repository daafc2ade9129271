#include "setup/base/text.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// Only ASCII letters change case: bytes of a national code page stay as they are, whatever
// the locale, so that positions and sort orders are the same on every system.
TEST(TextCase, OnlyAsciiLettersChangeCase) {
    EXPECT_EQ(text::Upper("Setup-\xE9t\xC9 x9z"), "SETUP-\xE9T\xC9 X9Z");
    EXPECT_EQ(text::Lower("Setup-\xE9T\xC9 X9Z"), "setup-\xE9t\xC9 x9z");
    EXPECT_EQ(text::Lower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(TextCase, CompareIgnoringCaseOrdersAsLowerCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Program Files", "PROGRAM FILES", 0},
        {"abc", "ABD", -1},
        {"B", "a", 1},
        {"ab", "A", 1},
        {"", "", 0},
        {"_", "A", -1}, // '_' sorts before the letters once they are lower-cased
        {"\xC9", "\xE9", -1},
    };
    for (const Case& c : cases) {
        const int result = text::CompareIgnoringCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace qvl
