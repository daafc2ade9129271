#pragma once
// The owner-drawn buttons' states and how a disabled button's picture is greyed.

#include <vector>

#include "setup/ui/bilinear_scale.h"

namespace qvl {

enum class ButtonFace { Normal, Hot, Pressed, Disabled, Default };

// Disabled wins; a pressed button shows pressed even when the mouse is over it.
ButtonFace DecideButtonFace(bool enabled, bool pressed, bool hot, bool isDefault);

// Greys a picture in place; pixels of the mask colour stay as they are (transparent).
// byAverage: each pixel becomes the average of its channels; otherwise the picture becomes an
// etched shape: its darker pixels the shadow grey, the rest the mask colour.
void GreyPicture(std::vector<Rgb>& pixels, Rgb mask, bool byAverage);

inline constexpr Rgb kEtchShadow{128, 128, 128};

} // namespace qvl
