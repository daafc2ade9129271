/*
 * Tests the layout arithmetic. ComputeLayoutScale picks a scale from the screen size and the
 * option boxes, and that scale feeds ButtonWidthExtra, PlaceButtons and PlaceOptionBoxes.
 * ResolveWizardStyle turns the GUI type name, three flags and the Windows major and minor version
 * into a WizardStyle. StretchesLeftPicture then reads that style together with scale and version.
 * All positions are compared as exact numbers.
 */
#include "setup/ui/wizard_layout.h"
#include "setup/ui/wizard_style.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(WizardLayoutScale, FollowsScreenAndOptionBoxes) {
    struct Case {
        const char* name;
        int16_t setting;
        int width, height;
        bool scope, programs, startMenu, desktop;
        int scale;
        bool dropPrograms;
    };
    // Setting 1 gives scale 0 below 1024 wide, 2 at exactly 1024 and 3 above; setting 0 stays 0.
    // Showing all four boxes raises the scale to 2 even with setting 0 or a 1000-wide screen, but
    // on an 800x600 screen the scale stays 0 and the programs box is dropped.
    const Case cases[] = {
        {"narrow screen", 1, 800, 600, false, true, false, true, 0, false},
        {"exactly 1024", 1, 1024, 768, false, true, false, true, 2, false},
        {"wider screen", 1, 1280, 1024, false, true, false, true, 3, false},
        {"scale 0 asked", 0, 1280, 1024, false, true, false, true, 0, false},
        {"all four boxes on 800x600", 1, 800, 600, true, true, true, true, 0, true},
        {"all four boxes on a taller small screen", 1, 1000, 800, true, true, true, true, 2, false},
        {"three boxes stay small", 0, 800, 600, false, true, true, true, 0, false},
        {"scale 0 asked, all four, room", 0, 1280, 1024, true, true, true, true, 2, false},
    };
    for (const Case& c : cases) {
        const LayoutScale s = ComputeLayoutScale(
            {c.setting, c.width, c.height, c.scope, c.programs, c.startMenu, c.desktop});
        EXPECT_EQ(s.scale, c.scale) << c.name;
        EXPECT_EQ(s.dropProgramsBox, c.dropPrograms) << c.name;
    }
}

TEST(WizardLayoutScale, ButtonWidthExtraByLanguage) {
    struct Case {
        int16_t base;
        int scale3, scale2, scale0;
    };
    // For every base but 100 and 1200, scale 3 adds 200 over scale 2 and scale 0 equals scale 2;
    // base 100 gives 0 at scale 0, and base 1200 gives 400 at every scale.
    const Case cases[] = {{100, 200, 200, 0},    {200, 500, 300, 300}, {400, 400, 200, 200},
                          {500, 900, 700, 700},  {800, 600, 400, 400}, {900, 1200, 1000, 1000},
                          {1100, 600, 400, 400}, {1200, 400, 400, 400}};
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonWidthExtra(c.base, 3), c.scale3) << c.base;
        EXPECT_EQ(ButtonWidthExtra(c.base, 2), c.scale2) << c.base;
        EXPECT_EQ(ButtonWidthExtra(c.base, 0), c.scale0) << c.base;
    }
}

TEST(WizardButtons, PictureButtonsPerPage) {
    // Picture buttons sit 1200 apart at scale 0: on the folder page Cancel is at 5880 and Next at
    // 7080 with Back hidden, and the agreement page shifts Cancel to 4680 to make room for Back.
    const WizardButtonPlaces folder = PlaceButtons(WizardPage::Folder, 0, false, 0);
    EXPECT_EQ(folder.cancel.left, 5880);
    EXPECT_EQ(folder.next.left, 7080);
    EXPECT_FALSE(folder.backShown);
    const WizardButtonPlaces agreement = PlaceButtons(WizardPage::Agreement, 0, false, 0);
    EXPECT_EQ(agreement.cancel.left, 4680);
    EXPECT_EQ(agreement.back.left, 5880);
    EXPECT_TRUE(agreement.backShown);
    // At scale 3 the spacing grows to 1300 and the row moves down to 5700.
    const WizardButtonPlaces large = PlaceButtons(WizardPage::Agreement, 3, false, 0);
    EXPECT_EQ(large.cancel.left, 5880);
    EXPECT_EQ(large.back.left, 7180);
    EXPECT_EQ(large.next.left, 8480);
    EXPECT_EQ(large.next.top, 5700);
    // On the progress page Cancel takes the place Next has on the folder page, and Next is hidden.
    const WizardButtonPlaces progress = PlaceButtons(WizardPage::Progress, 0, false, 0);
    EXPECT_EQ(progress.cancel.left, 7080);
    EXPECT_FALSE(progress.nextShown);
    const WizardButtonPlaces finish = PlaceButtons(WizardPage::Finish, 0, false, 0);
    EXPECT_TRUE(finish.finishShown);
    EXPECT_FALSE(finish.cancelShown);
}

TEST(WizardButtons, TextButtonsWidenByLanguageAndNeverOverlap) {
    // For every scale and width extra, each text button's right edge stays at or left of the next
    // button's left edge.
    for (int scale : {0, 2, 3}) {
        for (int extra : {0, 200, 1200}) {
            const WizardButtonPlaces p = PlaceButtons(WizardPage::Agreement, scale, true, extra);
            EXPECT_EQ(p.next.width, 1215 + extra);
            EXPECT_EQ(p.next.top, scale == 0 ? 4775 : 5725);
            EXPECT_LE(p.cancel.left + p.cancel.width, p.back.left) << scale << " " << extra;
            EXPECT_LE(p.back.left + p.back.width, p.next.left) << scale << " " << extra;
        }
    }
    // Each text button moves left by the extra once for itself and once for each shown button to
    // its right: Next on the folder page by 300, Cancel before Next by 600, Cancel before Back and
    // Next by 900.
    EXPECT_EQ(PlaceButtons(WizardPage::Folder, 0, true, 300).next.left, 6960 - 300);
    EXPECT_EQ(PlaceButtons(WizardPage::Folder, 2, true, 300).cancel.left, 7000 - 600);
    EXPECT_EQ(PlaceButtons(WizardPage::Agreement, 2, true, 300).cancel.left, 5600 - 900);
    EXPECT_EQ(PlaceButtons(WizardPage::Progress, 0, true, 300).cancel.left, 6960 - 300);
}

TEST(WizardOptionBoxes, StackAndMoveByHowManyShow) {
    struct Case {
        const char* name;
        int scale;
        bool scope, programs, startMenu, desktop;
        int scopeTop, programsTop, startMenuTop, desktopTop;
    };
    // A hidden box gets top 0 and the shown ones close up, but the scope top is given even when
    // the scope box is hidden. The gap after a shown scope box is 480 and after a hidden one 240.
    // The stack starts higher as more boxes show: 3240 for none, 3080 for two and 2740 for all
    // four at scale 0.
    const Case cases[] = {
        {"defaults at scale 0", 0, false, true, false, true, 3080, 3320, 0, 3800},
        {"three at scale 0 with scope", 0, true, true, true, true, 2740, 3220, 3700, 4180},
        {"none at scale 0", 0, true, false, false, false, 3240, 0, 0, 0},
        {"one at scale 2", 2, false, false, false, true, 3480, 0, 0, 3720},
        {"two at scale 2 with scope", 2, true, true, false, true, 3280, 3760, 0, 4240},
    };
    for (const Case& c : cases) {
        const OptionBoxPlaces p =
            PlaceOptionBoxes({c.scale, true, c.scope, c.programs, c.startMenu, c.desktop});
        EXPECT_EQ(p.scopeTop, c.scopeTop) << c.name;
        EXPECT_EQ(p.programsTop, c.programsTop) << c.name;
        EXPECT_EQ(p.startMenuTop, c.startMenuTop) << c.name;
        EXPECT_EQ(p.desktopTop, c.desktopTop) << c.name;
    }
    // Larger type outside English at scale 3 needs more room under the scope box.
    const OptionBoxPlaces big = PlaceOptionBoxes({3, false, true, true, false, false});
    EXPECT_EQ(big.scopeTop, 3480 + 200);
    EXPECT_EQ(big.programsTop, 3520 + 580 + 200);
}

TEST(WizardStyles, LooksFromGuiTypeAndWindowsVersion) {
    // The first look keeps picture buttons and leaves a locked Next enabled; the second adds the
    // left image, sets smallImage16 and disables a locked Next.
    const WizardStyle one = ResolveWizardStyle({"WIZARD1", false, false, false, 5, 1});
    EXPECT_EQ(one.look, WizardLook::Wizard1);
    EXPECT_FALSE(one.textButtons);
    EXPECT_FALSE(one.disablesLockedNext());
    const WizardStyle two = ResolveWizardStyle({"WIZARD2", false, false, false, 5, 1});
    EXPECT_TRUE(two.wizard2LeftImage);
    EXPECT_TRUE(two.smallImage16);
    EXPECT_TRUE(two.disablesLockedNext());
    // On WIZARD3 the first flag gives arrow text buttons without the left image. The second flag
    // at version 6.0 gives the left image, no arrows and PictureAfterText alignment. The third
    // flag gives all three.
    const WizardStyle four = ResolveWizardStyle({"WIZARD3", true, false, false, 5, 1});
    EXPECT_TRUE(four.textButtons);
    EXPECT_TRUE(four.arrowCaptions);
    EXPECT_FALSE(four.wizard2LeftImage);
    const WizardStyle five = ResolveWizardStyle({"WIZARD3", false, true, false, 6, 0});
    EXPECT_FALSE(five.arrowCaptions);
    EXPECT_TRUE(five.wizard2LeftImage);
    EXPECT_EQ(five.nextOkAlignment, ButtonAlignment::PictureAfterText);
    EXPECT_EQ(four.nextOkAlignment, ButtonAlignment::TextOnly);
    const WizardStyle six = ResolveWizardStyle({"WIZARD3", false, false, true, 5, 1});
    EXPECT_TRUE(six.arrowCaptions && six.wizard2LeftImage && six.textButtons);
    // Windows 95 / NT 4 fall back to the first look.
    EXPECT_EQ(ResolveWizardStyle({"WIZARD3", false, false, true, 4, 0}).look, WizardLook::Wizard1);
    // A plain WIZARD3 request on version 4.10 keeps the third look.
    EXPECT_EQ(ResolveWizardStyle({"WIZARD3", false, false, false, 4, 10}).look,
              WizardLook::Wizard3);
}

TEST(WizardStyles, LeftPictureStretch) {
    const WizardStyle one = ResolveWizardStyle({"WIZARD1", false, false, false, 5, 1});
    const WizardStyle two = ResolveWizardStyle({"WIZARD2", false, false, false, 5, 1});
    const WizardStyle three = ResolveWizardStyle({"WIZARD3", false, false, false, 5, 1});
    const WizardStyle five = ResolveWizardStyle({"WIZARD3", false, true, false, 5, 1});
    // The first look never stretches, and the second stretches at scale 2 on version 5 but not at
    // scale 0 or on version 4. The third needs the last argument true, while the second-flag style
    // stretches on version 6 without it.
    EXPECT_FALSE(StretchesLeftPicture(one, 3, 5, true));
    EXPECT_TRUE(StretchesLeftPicture(two, 2, 5, false));
    EXPECT_FALSE(StretchesLeftPicture(two, 0, 5, false));
    EXPECT_FALSE(StretchesLeftPicture(two, 3, 4, false));
    EXPECT_FALSE(StretchesLeftPicture(three, 3, 5, false));
    EXPECT_TRUE(StretchesLeftPicture(three, 3, 5, true));
    EXPECT_TRUE(StretchesLeftPicture(five, 3, 6, false));
}

} // namespace
} // namespace qvl
