#pragma once
// The wizard's pictures: bitmap resources in two sizes, a publisher's picture
// file, and the pixel access that stretching and greying need.

#include <windows.h>

#include <string>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/bilinear_scale.h"

namespace qvl::win32 {

// The resource `name` (drawn at 1x) or `name`_2X when the place it goes to is
// wider than the 1x picture.
BitmapHandle LoadResourcePicture(const std::string& name, int placeWidthPixels);

// A picture file (BMP, JPEG or GIF); empty when it cannot be read, is not a
// picture, or is enormous (over 32 MiB, or a side over 8192 pixels).
BitmapHandle LoadPictureFile(const std::string& path);

SIZE PictureSize(HBITMAP bitmap);
RgbImage ReadPixels(HBITMAP bitmap);
BitmapHandle MakeBitmap(const RgbImage& image);

// Draws the picture into the rectangle, stretched with the system's halftone filter.
void DrawPictureStretched(HDC dc, HBITMAP picture, const RECT& place);

// Draws the picture's pixels that are not the mask colour at (x, y).
void DrawMaskedPicture(HDC dc, const RgbImage& picture, Rgb mask, int x, int y);

} // namespace qvl::win32
