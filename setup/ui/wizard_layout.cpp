#include "setup/ui/wizard_layout.h"

#include <utility>

namespace qvl {

LayoutScale ComputeLayoutScale(const LayoutScaleInput& input) {
    LayoutScale result;
    int scale = input.setting;
    if (input.screenWidth < 1024) scale = 0;
    if (scale == 1) scale = input.screenWidth == 1024 ? 2 : 3;
    const bool allFour = input.scopeBoxShown && input.programsBoxShown && input.startMenuBoxShown &&
                         input.desktopBoxShown;
    if (scale == 0 && allFour) {
        // Four boxes do not fit the small window: grow it when the screen has the room (the
        // larger window is 6815 twips high), else leave out the Programs box.
        if (input.screenHeight > 775)
            scale = 2;
        else
            result.dropProgramsBox = true;
    }
    result.scale = scale < 0 ? 0 : scale;
    return result;
}

int ButtonWidthExtra(int16_t languageBase, int scale) {
    const bool large = scale == 3;
    int extra = 0;
    switch (languageBase) {
    case 200:
    case 300:
    case 600:
    case 700:
        extra = large ? 500 : 300;
        break;
    case 400:
        extra = large ? 400 : 200;
        break;
    case 500:
        extra = large ? 900 : 700;
        break;
    case 800:
        extra = large ? 600 : 400;
        break;
    case 900:
        extra = large ? 1200 : 1000;
        break;
    case 1000:
    case 1100:
        extra = large ? 600 : 400;
        break;
    case 1200:
        extra = 400;
        break;
    default:
        extra = 0;
        break;
    }
    if (extra == 0 && scale > 0) extra = 200;
    return extra;
}

namespace {
// Picture buttons fill their place up to the next one (1200 twips apart at scale 0, 1300
// at the larger scales) less a gap, and stay inside the window's right edge.
constexpr int kPictureButtonHeight = 465;
constexpr int kTextButtonWidth = 1215, kTextButtonHeight = 495;

int ButtonTop(int scale, bool textButtons) {
    if (scale == 0) return textButtons ? 4775 : 4770;
    return textButtons ? 5725 : 5700;
}
} // namespace

WizardButtonPlaces PlaceButtons(WizardPage page, int scale, bool textButtons, int widthExtra) {
    WizardButtonPlaces places;
    const bool small = scale == 0;
    const int top = ButtonTop(scale, textButtons);
    const int pictureButtonWidth = small ? 1020 : 1200;
    const int width = textButtons ? kTextButtonWidth + widthExtra : pictureButtonWidth;
    const int height = textButtons ? kTextButtonHeight : kPictureButtonHeight;
    auto at = [&](int left) { return TwipsRect{left, top, width, height}; };

    int nextX, backX, cancelX;
    if (textButtons) {
        nextX = (small ? 6960 : 8400) - widthExtra;
        backX = (small ? 5640 : 7000) - 2 * widthExtra;
        cancelX = backX;
        // With Back showing, Cancel steps one place further left (at the small scale too, where
        // it would otherwise cover Back).
        if (page == WizardPage::Agreement)
            cancelX = small ? 4320 - 3 * widthExtra : 5600 - 3 * widthExtra;
    } else {
        nextX = small ? 7080 : 8480;
        backX = small ? 5880 : 7180;
        cancelX = page == WizardPage::Agreement ? (small ? 4680 : 5880) : backX;
    }
    // During the install Cancel takes Next's place; OK stands there on the finish page.
    if (page == WizardPage::Progress) cancelX = nextX;

    places.next = at(nextX);
    places.back = at(backX);
    places.cancel = at(cancelX);
    places.finish = at(nextX);
    places.backShown = page == WizardPage::Agreement;
    places.nextShown = page == WizardPage::Folder || page == WizardPage::Agreement;
    places.cancelShown = page != WizardPage::Finish;
    places.finishShown = page == WizardPage::Finish;
    return places;
}

WizardFrame FrameAt(int scale) {
    WizardFrame frame;
    if (scale == 0) {
        frame.clientWidth = 8250;
        frame.clientHeight = 5370;
        frame.leftPicture = {0, 0, 2460, 4695};
        frame.contentLeft = 2640;
    } else {
        frame.clientWidth = 9720;
        frame.clientHeight = 6330;
        frame.leftPicture = {0, 0, 2999, 5592};
        frame.contentLeft = 3240;
    }
    frame.contentRight = frame.clientWidth - 240;
    return frame;
}

OptionBoxPlaces PlaceOptionBoxes(const OptionBoxesInput& input) {
    OptionBoxPlaces places;
    const bool small = input.scale == 0;
    const bool bigType = input.scale == 3 && !input.english;
    places.scopeTop = small ? 2880 : bigType ? 3480 : 3280;
    places.scopeHeight = bigType ? 480 : 255;
    int linkTop = small ? 3120 : 3520;
    if (input.scopeShown) linkTop += bigType ? 580 : 240;
    int shown = 0;
    for (auto [visible, top] : {std::pair{input.programs, &places.programsTop},
                                std::pair{input.startMenu, &places.startMenuTop},
                                std::pair{input.desktop, &places.desktopTop}}) {
        if (!visible) continue;
        *top = linkTop + 480 * shown;
        ++shown;
    }
    int move = 0;
    if (shown == 0)
        move = 360;
    else if (small)
        move = shown == 3 ? -140 : 200;
    else
        move = shown == 1 ? 200 : 0;
    places.scopeTop += move;
    for (int* top : {&places.programsTop, &places.startMenuTop, &places.desktopTop})
        if (*top != 0) *top += move;
    return places;
}

} // namespace qvl
