/*
 * Chooses an owner-drawn button's face from its state flags, and greys a disabled picture in place
 * pixel by pixel, leaving mask-coloured pixels untouched.
 */
#include "setup/ui/xp_button_look.h"

namespace qvl {

ButtonFace DecideButtonFace(bool enabled, bool pressed, bool hot, bool isDefault) {
    if (!enabled) return ButtonFace::Disabled;
    if (pressed) return ButtonFace::Pressed;
    if (hot) return ButtonFace::Hot;
    return isDefault ? ButtonFace::Default : ButtonFace::Normal;
}

void GreyPicture(std::vector<Rgb>& pixels, Rgb mask, bool byAverage) {
    for (Rgb& p : pixels) {
        if (p == mask) continue;
        const int sum = p.red + p.green + p.blue;
        if (byAverage) {
            const auto grey = static_cast<uint8_t>(sum / 3);
            p = {grey, grey, grey};
        } else {
            // Light pixels vanish into the face; the rest form the shape.
            p = sum < 3 * 192 ? kEtchShadow : mask;
        }
    }
}

} // namespace qvl
