#pragma once
// Where the wizard's window, pictures, buttons and option boxes stand, in
// twips, at each layout scale (0 the design size, 2 and 3 the larger window).

#include <cstdint>

namespace qvl {

struct LayoutScaleInput {
    int16_t setting = 1;                        // HIRESOLUTIONSCALE
    int screenWidth = 1024, screenHeight = 768; // pixels
    bool scopeBoxShown = false;
    bool programsBoxShown = true, startMenuBoxShown = false, desktopBoxShown = true;
};

struct LayoutScale {
    int scale = 0;
    bool dropProgramsBox = false; // PROGRAMSCHECKVISIBLE turned off to make room
};

LayoutScale ComputeLayoutScale(const LayoutScaleInput& input);

// Extra width of the text buttons for the language's longer captions.
int ButtonWidthExtra(int16_t languageBase, int scale);

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

enum class WizardPage { Folder, Agreement, Progress, Finish };

struct WizardButtonPlaces {
    TwipsRect next, back, cancel, finish;
    bool backShown = false, nextShown = true, cancelShown = true, finishShown = false;
};

// The buttons on a page. textButtons: the WIZARD3 family's buttons (widthExtra is
// ButtonWidthExtra).
WizardButtonPlaces PlaceButtons(WizardPage page, int scale, bool textButtons, int widthExtra);

struct WizardFrame {
    // The inside of the window (outer 8250 x 5340 at scale 0, 9840 x 6815 at 2 and 3), with
    // room at scale 0 for buttons that stand at y = 4775.
    int clientWidth = 0, clientHeight = 0;
    TwipsRect leftPicture;
    int contentLeft = 0, contentRight = 0;
};
WizardFrame FrameAt(int scale);

struct OptionBoxesInput {
    int scale = 0;
    bool english = true;
    bool scopeShown = false;
    bool programs = true, startMenu = false, desktop = true; // the boxes to show
};

struct OptionBoxPlaces {
    int scopeTop = 0, scopeHeight = 0;
    int programsTop = 0, startMenuTop = 0, desktopTop = 0; // of the shown boxes
};

// The scope box and the link boxes stacked under it, moved by how many link boxes show.
OptionBoxPlaces PlaceOptionBoxes(const OptionBoxesInput& input);

} // namespace qvl
