/*
 * Maps the stored GUITYPE, the variant flags and the Windows version to a WizardStyle.
 * ResolveWizardStyle picks the look first, then fills that look's flags in a switch.
 * StretchesLeftPicture reads the resolved style together with the scale and the Windows version to
 * decide on stretching.
 */
#include "setup/ui/wizard_style.h"

namespace qvl {

WizardStyle ResolveWizardStyle(const WizardStyleInput& input) {
    WizardStyle style;
    // Any other guiType keeps the default Wizard1 look, whose flags all stay false.
    if (input.guiType == "WIZARD2") {
        style.look = WizardLook::Wizard2;
    } else if (input.guiType == "WIZARD3") {
        // Windows 95 and NT 4 (4.0) and 4.3 fall back to the first look.
        const bool oldWindows = input.osMajor == 4 && (input.osMinor == 0 || input.osMinor == 3);
        if (!oldWindows) style.look = WizardLook::Wizard3;
    }
    switch (style.look) {
    case WizardLook::Wizard1:
        break;
    case WizardLook::Wizard2:
        style.wizard2LeftImage = true;
        style.smallImage16 = true;
        break;
    case WizardLook::Wizard3:
        style.textButtons = true;
        // The highest flag set wins: style5 and style6 both set give variant 6, and no flag at all
        // gives 3.
        style.variant = input.style6 ? 6 : input.style5 ? 5 : input.style4 ? 4 : 3;
        style.arrowCaptions = style.variant == 4 || style.variant == 6;
        style.wizard2LeftImage = style.smallImage16 = style.variant == 5 || style.variant == 6;
        // The arrow variants carry their arrows in the captions instead of pictures.
        if (style.arrowCaptions)
            style.backCancelAlignment = style.nextOkAlignment = ButtonAlignment::TextOnly;
        break;
    }
    return style;
}

bool StretchesLeftPicture(const WizardStyle& style, int scale, int32_t osMajor,
                          bool leftImageGiven) {
    // Scales 0 and 1, and Windows 4 or older, never stretch, whatever the look.
    if (scale < 2 || osMajor <= 4) return false;
    if (style.look == WizardLook::Wizard2) return true;
    return style.look == WizardLook::Wizard3 &&
           (leftImageGiven || style.variant == 5 || style.variant == 6);
}

} // namespace qvl
