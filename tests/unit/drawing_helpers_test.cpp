/*
 * Checks three drawing helpers. ProgressSweep is an indeterminate progress value that bounces
 * between 0 and 100. ScaleBilinear resizes an RGB picture by mixing the four nearest source
 * pixels. The XP button look helpers choose a button face from its state and grey a button picture
 * while keeping its mask colour.
 */
#include "setup/ui/bilinear_scale.h"
#include "setup/ui/progress_sweep.h"
#include "setup/ui/xp_button_look.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(ProgressSweep, SweepsBackAndForthInStepsOfFive) {
    ProgressSweep sweep;
    std::vector<int> values;
    // Each Advance moves five and returns the new value. Value 100 comes on the 20th call, 0 on
    // the 40th, then the count climbs again.
    for (int i = 0; i < 42; ++i)
        values.push_back(sweep.Advance());
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[19], 100);
    EXPECT_EQ(values[20], 95);
    EXPECT_EQ(values[38], 5);
    EXPECT_EQ(values[39], 0);
    EXPECT_EQ(values[40], 5);
    for (int v : values)
        EXPECT_TRUE(v >= 0 && v <= 100);
    sweep.Reset();
    EXPECT_EQ(sweep.Value(), 0);
}

RgbImage TwoByTwo() {
    // black, white / red, blue
    return {2, 2, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}}};
}

// At (3,3) the weights are 1/16 black, 3/16 white, 3/16 red and 9/16 blue. So red = 255 * 6/16 =
// 95.6, rounded to 96; green = 255 * 3/16 = 47.8, rounded to 48; blue = 255 * 12/16 = 191.25,
// rounded to 191.
TEST(BilinearScale, MixesTheFourNeighbours) {
    const RgbImage out = ScaleBilinear(TwoByTwo(), 4, 4);
    ASSERT_EQ(out.pixels.size(), 16u);
    struct Case {
        int x, y;
        Rgb expected;
    };
    // sx = x * 1 / 4: x = 0 takes the left column, x = 2 halfway.
    const Case cases[] = {
        {0, 0, {0, 0, 0}},       // exactly the top-left source pixel
        {2, 0, {128, 128, 128}}, // halfway black-white
        {0, 2, {128, 0, 0}},     // halfway black-red
        {2, 2, {128, 64, 128}},  // the four mixed equally
        {1, 0, {64, 64, 64}},    // a quarter of the way
        {3, 3, {96, 48, 191}},   // 3/4, 3/4: mostly blue, some red and white
    };
    for (const Case& c : cases)
        EXPECT_EQ(out.At(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(BilinearScale, KeepsAPlainColourAndLeavesTooSmallSourcesWhite) {
    RgbImage plain{3, 3, std::vector<Rgb>(9, Rgb{10, 20, 30})};
    const RgbImage out = ScaleBilinear(plain, 7, 5);
    for (const Rgb& p : out.pixels)
        EXPECT_EQ(p, (Rgb{10, 20, 30}));
    // A 1x1 source cannot be mixed, so every output pixel is white.
    const RgbImage single = ScaleBilinear({1, 1, {Rgb{0, 0, 0}}}, 2, 2);
    for (const Rgb& p : single.pixels)
        EXPECT_EQ(p, (Rgb{255, 255, 255}));
    // A target width of zero gives no pixels at all.
    EXPECT_TRUE(ScaleBilinear(plain, 0, 5).pixels.empty());
}

TEST(XpButtonLook, FaceByState) {
    // The states are checked in turn: a false first argument gives Disabled whatever the rest say,
    // then Pressed, then Hot, then Default, and otherwise Normal.
    EXPECT_EQ(DecideButtonFace(false, true, true, true), ButtonFace::Disabled);
    EXPECT_EQ(DecideButtonFace(true, true, true, true), ButtonFace::Pressed);
    EXPECT_EQ(DecideButtonFace(true, false, true, true), ButtonFace::Hot);
    EXPECT_EQ(DecideButtonFace(true, false, false, true), ButtonFace::Default);
    EXPECT_EQ(DecideButtonFace(true, false, false, false), ButtonFace::Normal);
}

TEST(XpButtonLook, GreyingKeepsTheMaskTransparent) {
    const Rgb mask{255, 0, 255};
    std::vector<Rgb> averaged{mask, {30, 60, 90}, {250, 250, 250}};
    // With true, each pixel becomes the average of its channels: (30 + 60 + 90) / 3 = 60. Mask
    // pixels are left alone.
    GreyPicture(averaged, mask, true);
    EXPECT_EQ(averaged[0], mask);
    EXPECT_EQ(averaged[1], (Rgb{60, 60, 60}));
    EXPECT_EQ(averaged[2], (Rgb{250, 250, 250}));
    std::vector<Rgb> etched{mask, {30, 60, 90}, {250, 250, 250}};
    // With false, the dark pixel becomes the etch shadow and the light one turns into the mask
    // colour, so it draws as transparent.
    GreyPicture(etched, mask, false);
    EXPECT_EQ(etched[0], mask);
    EXPECT_EQ(etched[1], kEtchShadow);
    EXPECT_EQ(etched[2], mask);
}

} // namespace
} // namespace qvl
