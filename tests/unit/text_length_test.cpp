// Lengths in characters of the ANSI code page, and the rules that use them:
// names in a double-byte code page must not shrink or widen early.

#include <gtest/gtest.h>

#include <string>

#include "setup/base/text_length.h"
#include "setup/ui/notice_layout.h"
#include "setup/ui/welcome_splash.h"

namespace qvl {
namespace {

// The lead bytes of the Japanese code page (932).
bool ShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// n double-byte characters (a katakana letter: lead 0x83, trail 0x41).
std::string Wide(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += "\x83\x41";
    return text;
}

TEST(CharacterCount, PairsOfLeadAndTrailByteCountOnce) {
    struct Case {
        const char* name;
        std::string text;
        size_t characters;
    } cases[] = {
        {"empty", "", 0},
        {"single-byte", "Sample Tool 1.0", 15},
        {"double-byte", Wide(5), 5},
        {"mixed", "Tool " + Wide(3) + " 2", 10},
        // A trail byte may look like a lead byte: it still ends the pair.
        {"trail in lead range", "\x83\x83\x83\x41", 2},
        {"lead byte at the end", "ab\x83", 3},
        {"half-width katakana are single", "\xB1\xB2", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterCount(c.text, ShiftJisLeadByte), c.characters) << c.name;
    EXPECT_EQ(CharacterCount(Wide(5), NoLeadBytes), 10u);
}

TEST(SplashFontSize, CountsCharactersNotBytes) {
    // 28 characters in English take 18 pt; as 56 bytes they would take 16.
    EXPECT_EQ(SplashFontSize(Wide(28), 100, ShiftJisLeadByte), 18);
    EXPECT_EQ(SplashFontSize(Wide(12), 100, ShiftJisLeadByte), 24);
    EXPECT_EQ(SplashFontSize(std::string(28, 'x'), 100, ShiftJisLeadByte), 18);
    EXPECT_EQ(SplashFontSize(Wide(28), 800, ShiftJisLeadByte), 24);
}

TEST(LayoutNotice, WidensOnlyForMoreThanFortyCharacters) {
    auto height = [](int) { return 300; };
    EXPECT_EQ(LayoutNotice(Wide(40), ShiftJisLeadByte, height).label.width, kNoticeLabelWidth);
    EXPECT_EQ(LayoutNotice(Wide(41), ShiftJisLeadByte, height).label.width, kNoticeWideLabelWidth);
    EXPECT_EQ(LayoutNotice(Wide(40), NoLeadBytes, height).label.width, kNoticeWideLabelWidth);
}

} // namespace
} // namespace qvl
