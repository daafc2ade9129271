#pragma once
// Stretches a picture by bilinear interpolation (the wizard's left picture at
// the larger layout scales).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // rows top to bottom
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Each target pixel mixes the four source pixels around
// (x * (w - 1) / targetWidth, y * (h - 1) / targetHeight); where those fall outside the
// source the pixel is white.
RgbImage ScaleBilinear(const RgbImage& source, int targetWidth, int targetHeight);

} // namespace qvl
