/*
 * Loads, measures, converts and draws the wizard's bitmaps. A resource picture is loaded, with its
 * "_2X" variant used when the plain one is narrower than its place. A picture file is first
 * checked by its length and, for a BMP, by the sides in its header; files LoadImage cannot read go
 * through OleLoadPicturePath and are rendered into a bitmap of our own. ReadPixels and MakeBitmap
 * convert between bitmaps and RgbImage through 32-bit top-down DIBs. The drawing helpers either
 * stretch a bitmap with halftoning or set an RgbImage's pixels one by one, skipping a mask colour.
 */
#include "setup/ui/win32/wizard_pictures.h"

#include <ole2.h>
#include <olectl.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace qvl::win32 {

namespace {

// A publisher's picture is looked at before it is decoded: a file or a picture
// beyond these is not drawn (the built-in picture is), so that a damaged or
// enormous file cannot take the machine's memory.
constexpr ULONGLONG kMostPictureFileBytes = 32ull << 20;
// SideFits rejects zero, negative sides and sides above this bound in pixels.
constexpr LONG kMostPictureSide = 8192;

bool SideFits(LONG side) {
    return side > 0 && side <= kMostPictureSide;
}

// A file whose attributes cannot be read counts as too large. The 64-bit size is joined from its
// high and low words.
bool FileSizeFits(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return size <= kMostPictureFileBytes;
}

// For a BMP file: whether the size its header gives fits. Other files pass here;
// their size is checked once they are decoded.
bool BitmapHeaderFits(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    if (!file) return false;
    // 26 bytes cover the 14-byte file header plus the info header's size at 14, width at 18, and
    // height at 20 (16-bit) or 22 (32-bit).
    unsigned char header[26] = {};
    DWORD read = 0;
    if (!ReadFile(file.Get(), header, sizeof header, &read, nullptr)) return false;
    // A file that does not start with "BM" passes this check; a BM file shorter than 26 bytes
    // fails it.
    if (read < 2 || header[0] != 'B' || header[1] != 'M') return true;
    if (read < sizeof header) return false;
    // The number is read little-endian. For example, the bytes 0x20 0x03 0x00 0x00 at offset 18
    // give 0x320, which is 800.
    auto number = [&header](int at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | header[at + i];
        return value;
    };
    // The old core header has 16-bit sides; every later one 32-bit, the height
    // negative for a top-down picture.
    if (number(14, 4) == 12)
        return SideFits(static_cast<LONG>(number(18, 2))) &&
               SideFits(static_cast<LONG>(number(20, 2)));
    // LONG_MIN is refused because negating it would overflow.
    const LONG height = static_cast<int32_t>(number(22, 4));
    return SideFits(static_cast<int32_t>(number(18, 4))) && height != LONG_MIN &&
           SideFits(height < 0 ? -height : height);
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Copies the picture of an OLE picture object into a bitmap of our own.
BitmapHandle BitmapOfPicture(IPicture& picture) {
    OLE_XSIZE_HIMETRIC widthHm = 0;
    OLE_YSIZE_HIMETRIC heightHm = 0;
    picture.get_Width(&widthHm);
    picture.get_Height(&heightHm);
    const WindowDc screen = DcOf(nullptr);
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. For example, 5080 units at
    // 96 dpi give 192 pixels.
    const int width = MulDiv(widthHm, GetDeviceCaps(screen.Get(), LOGPIXELSX), 2540);
    const int height = MulDiv(heightHm, GetDeviceCaps(screen.Get(), LOGPIXELSY), 2540);
    if (!SideFits(width) || !SideFits(height)) return {};
    BitmapHandle bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    MemoryDc dc(CreateCompatibleDC(screen.Get()));
    if (!bitmap || !dc) return {};
    {
        // The selection is undone when this block ends, so the bitmap is no longer selected into
        // the memory DC when it is returned.
        const SelectedObject selected = SelectInto(dc.Get(), bitmap.Get());
        // The source starts at heightHm with the extent -heightHm, so the picture is drawn the
        // right way up.
        picture.Render(dc.Get(), 0, 0, width, height, 0, heightHm, widthHm, -heightHm, nullptr);
    }
    return bitmap;
}

} // namespace

BitmapHandle LoadResourcePicture(const std::string& name, int placeWidthPixels) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    BitmapHandle small(static_cast<HBITMAP>(
        LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // The "_2X" resource is tried only when the plain one loaded and is narrower than its place.
    // If the large one is missing, the plain one is kept. If the plain one is missing, nothing is
    // returned and the large one is never tried.
    if (small && PictureSize(small.Get()).cx < placeWidthPixels) {
        const std::string large = name + "_2X";
        BitmapHandle big(static_cast<HBITMAP>(
            LoadImageA(instance, large.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (big) return big;
    }
    return small;
}

BitmapHandle LoadPictureFile(const std::string& path) {
    // The cheap size checks run before any decoding.
    if (path.empty() || !FileSizeFits(path) || !BitmapHeaderFits(path)) return {};
    BitmapHandle bitmap(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (bitmap) return bitmap;
    // JPEG and GIF through the system's picture loader.
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (wideLength <= 0) return {};
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), wideLength);
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicturePath(wide.data(), nullptr, 0, 0, IID_IPicture,
                                  reinterpret_cast<void**>(&picture))) ||
        !picture)
        return {};
    BitmapHandle copy = BitmapOfPicture(*picture);
    // The bitmap copy is independent of the picture object, so the object can be released here.
    picture->Release();
    return copy;
}

SIZE PictureSize(HBITMAP bitmap) {
    BITMAP info{};
    // A null bitmap or a failed query gives 0 by 0, which callers treat as no picture.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

RgbImage ReadPixels(HBITMAP bitmap) {
    RgbImage image;
    const SIZE size = PictureSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return image;
    BITMAPINFO info = TopDown32(size.cx, size.cy);
    std::vector<RGBQUAD> raw(static_cast<size_t>(size.cx) * size.cy);
    const WindowDc screen = DcOf(nullptr);
    if (!GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(size.cy), raw.data(), &info,
                   DIB_RGB_COLORS))
        return image;
    image.width = size.cx;
    image.height = size.cy;
    image.pixels.reserve(raw.size());
    // RGBQUAD stores blue, green and red in that order; each pixel is reordered into Rgb.
    for (const RGBQUAD& q : raw)
        image.pixels.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
    return image;
}

BitmapHandle MakeBitmap(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    BITMAPINFO info = TopDown32(image.width, image.height);
    void* bits = nullptr;
    BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return {};
    auto* out = static_cast<RGBQUAD*>(bits);
    for (const Rgb& p : image.pixels)
        *out++ = RGBQUAD{p.blue, p.green, p.red, 0};
    return bitmap;
}

void DrawPictureStretched(HDC dc, HBITMAP picture, const RECT& place) {
    const SIZE size = PictureSize(picture);
    if (size.cx <= 0) return;
    MemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    const SelectedObject selected = SelectInto(source.Get(), picture);
    // HALFTONE needs the brush origin reset after it is set. The previous stretch mode is restored
    // afterwards.
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
               source.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

void DrawMaskedPicture(HDC dc, const RgbImage& picture, Rgb mask, int x, int y) {
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column) {
            const Rgb& p = picture.At(column, row);
            // Pixels equal to the mask colour are skipped, which leaves what is already on the DC
            // showing through.
            if (p == mask) continue;
            SetPixelV(dc, x + column, y + row, RGB(p.red, p.green, p.blue));
        }
}

} // namespace qvl::win32
