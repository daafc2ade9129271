#pragma once
// Which of the wizard's looks a run uses: buttons, pictures and the button
// styles, from the stored GUITYPE, its variant flags and the Windows version.

#include <cstdint>
#include <string>

namespace qvl {

enum class WizardLook { Wizard1, Wizard2, Wizard3 };

// How an owner-drawn button lays out its picture and text (0, 1 or 2).
enum class ButtonAlignment : int { PictureBeforeText = 0, PictureAfterText = 1, TextOnly = 2 };

struct WizardStyle {
    WizardLook look = WizardLook::Wizard1;
    int variant = 0;               // 4, 5 or 6 within the WIZARD3 family, else 0
    bool textButtons = false;      // cmdGoNext2 and friends instead of the picture buttons
    bool arrowCaptions = false;    // WIZARD4 and WIZARD6: "< Back", "Next >", no pictures
    bool wizard2LeftImage = false; // WIZARD2IMAGE instead of MODERN05
    bool smallImage16 = false;     // MODERNSMALL16 instead of MODERNSMALL25
    ButtonAlignment backCancelAlignment = ButtonAlignment::PictureBeforeText;
    ButtonAlignment nextOkAlignment = ButtonAlignment::PictureAfterText;
    // Buttons drawn in the rounded XP look (the first look keeps plain raised buttons).
    bool xpLook() const { return look != WizardLook::Wizard1; }
    // Next is shown disabled while the agreement is not accepted (WIZARD1 only ignores the click).
    bool disablesLockedNext() const { return look != WizardLook::Wizard1; }
    // Disabled pictures are greyed by averaging (else etched).
    bool greysByAverage() const { return look == WizardLook::Wizard3; }
};

struct WizardStyleInput {
    std::string guiType; // stored GUITYPE: WIZARD1, WIZARD2 or WIZARD3
    bool style4 = false, style5 = false, style6 = false;
    int32_t osMajor = 5, osMinor = 1;
};

WizardStyle ResolveWizardStyle(const WizardStyleInput& input);

// The left picture is stretched by bilinear interpolation at the larger scales, on Windows above
// version 4, for WIZARD2 and for the WIZARD3 family with a left picture of its own or the
// variants 5 and 6.
bool StretchesLeftPicture(const WizardStyle& style, int scale, int32_t osMajor,
                          bool leftImageGiven);

} // namespace qvl
