/*
 * Stretches an RGB image by bilinear interpolation into a target filled with white. Each target
 * pixel mixes the four source pixels around its mapped point, weighted by the fractional
 * distances.
 */
#include "setup/ui/bilinear_scale.h"

namespace qvl {

namespace {
uint8_t Mix(uint8_t a, uint8_t b, uint8_t c, uint8_t d, double wa, double wb, double wc,
            double wd) {
    // The weights sum to 1. The result is clamped to 0–255 and rounded to the nearest value.
    const double v = a * wa + b * wb + c * wc + d * wd;
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v + 0.5);
}
} // namespace

RgbImage ScaleBilinear(const RgbImage& source, int targetWidth, int targetHeight) {
    RgbImage target;
    if (targetWidth <= 0 || targetHeight <= 0) return target;
    target.width = targetWidth;
    target.height = targetHeight;
    target.pixels.assign(static_cast<std::size_t>(targetWidth) * targetHeight, Rgb{255, 255, 255});
    // A source narrower or shorter than 2 pixels has no four neighbours to mix, so the target
    // stays all white.
    if (source.width < 2 || source.height < 2) return target;
    for (int y = 0; y < targetHeight; ++y) {
        // For example, source height 10, target height 20 and y 19 give sy 19*9/20 = 8.55, so iy
        // is 8 and fy is 0.55, and rows 8 and 9 are mixed.
        const double sy = static_cast<double>(y) * (source.height - 1) / targetHeight;
        const int iy = static_cast<int>(sy);
        const double fy = sy - iy;
        if (iy > source.height - 2) continue;
        for (int x = 0; x < targetWidth; ++x) {
            const double sx = static_cast<double>(x) * (source.width - 1) / targetWidth;
            const int ix = static_cast<int>(sx);
            const double fx = sx - ix;
            if (ix > source.width - 2) continue;
            const Rgb& p00 = source.At(ix, iy);
            const Rgb& p01 = source.At(ix, iy + 1);
            const Rgb& p10 = source.At(ix + 1, iy);
            const Rgb& p11 = source.At(ix + 1, iy + 1);
            // A weight grows the nearer the point lies to its pixel: fx 0 takes only the left
            // column.
            const double w00 = (1 - fx) * (1 - fy), w01 = (1 - fx) * fy;
            const double w10 = fx * (1 - fy), w11 = fx * fy;
            Rgb& out = target.pixels[static_cast<std::size_t>(y) * targetWidth + x];
            out.red = Mix(p00.red, p01.red, p10.red, p11.red, w00, w01, w10, w11);
            out.green = Mix(p00.green, p01.green, p10.green, p11.green, w00, w01, w10, w11);
            out.blue = Mix(p00.blue, p01.blue, p10.blue, p11.blue, w00, w01, w10, w11);
        }
    }
    return target;
}

} // namespace qvl
