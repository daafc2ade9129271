// The splash's fade and type sizes, and the notice's layout rules.

#include <gtest/gtest.h>

#include "setup/ui/notice_layout.h"
#include "setup/ui/welcome_splash.h"

namespace qvl {
namespace {

// Tick returns true once the fade has ended; the 100-tick cap makes a fade that never ends fail
// the count instead of hanging the test.
TEST(SplashFade, EndsAfterElevenTicksAtTheFinalColour) {
    SplashFade fade;
    int ticks = 0;
    bool done = false;
    while (!done && ticks < 100) {
        done = fade.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    const auto c = fade.Current();
    EXPECT_EQ(c.red, 96);
    EXPECT_EQ(c.green, 158);
    EXPECT_EQ(c.blue, 237);
}

// For bases 100 and 700 the size steps down as the name grows: 23 chars give 24, 24 give 20, 28
// give 18, 32 give 16. Bases 800 and 1200 keep 24 at any length.
TEST(SplashFontSize, ShrinksLongNamesOnlyForWesternTables) {
    struct Case {
        size_t length;
        int16_t language;
        int size;
    } cases[] = {{23, 100, 24}, {24, 100, 20}, {27, 700, 20}, {28, 100, 18},
                 {31, 100, 18}, {32, 100, 16}, {28, 800, 24}, {40, 1200, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(SplashFontSize(c.length, c.language), c.size)
            << c.length << " chars, base " << c.language;
}

// Name and version are joined directly because version carries its own leading blank; false leaves
// the version out.
TEST(SplashProductCaption, VersionCarriesItsOwnBlank) {
    EXPECT_EQ(SplashProductCaption("Tool", " 2.0", true), "Tool 2.0");
    EXPECT_EQ(SplashProductCaption("Tool", " 2.0", false), "Tool");
}

TEST(LayoutNotice, ShortTextKeepsDesignWidth) {
    // The measuring callback returns height 300 at any width, and length 40 keeps the design width
    // 4932.
    const NoticeLayout l = LayoutNotice(40, [](int) { return 300; });
    EXPECT_EQ(l.label.width, 4932);
    EXPECT_EQ(l.button.top, 240 + 300 + 200);
    EXPECT_EQ(l.formHeight, 740 + 612 + 600);
    EXPECT_EQ(l.formWidth, 1080 + 4932 + 200);
    EXPECT_EQ(l.button.left, l.formWidth / 2 - 2052 / 2);
    EXPECT_EQ(l.notRebootCheck.left, l.button.left + 2052 + 80);
    // The keep-log box would start left of the form: it moves to the edge.
    EXPECT_EQ(l.keepLogCheck.left, 1);
}

TEST(LayoutNotice, LongTextWidensLabelButButtonsFollowDesignHeight) {
    // The label re-fits its height at the wider width after the buttons are placed.
    const NoticeLayout l = LayoutNotice(41, [](int width) { return width == 4932 ? 900 : 600; });
    EXPECT_EQ(l.label.width, 6612);
    EXPECT_EQ(l.label.height, 600);
    EXPECT_EQ(l.button.top, 240 + 900 + 200);
    EXPECT_EQ(l.formWidth, 1080 + 6612 + 200);
}

TEST(LayoutNotice, KeepLogBoxSitsLeftOfTheButtonWhenThereIsRoom) {
    // Takes the heights directly instead of a measuring callback.
    const NoticeLayout l = LayoutNoticeWithHeights(41, 100, 100);
    EXPECT_EQ(l.keepLogCheck.left, l.button.left - 2292 - 10);
}

} // namespace
} // namespace qvl
