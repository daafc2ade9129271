// A publisher's wizard picture: read when it is a picture of sensible size,
// refused (so the built-in picture is drawn) when it is missing, not a picture,
// or enormous.

#include "setup/ui/win32/wizard_pictures.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_tree.h"

namespace {

using qvl::wintest::TestTree;

// Writes the value as 4 little-endian bytes, the byte order of BMP headers.
void Put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string PixelRows(int32_t width, int32_t height) {
    // Each pixel row takes 3 bytes per pixel, rounded up to a multiple of 4: width 1 gives 3 + 3 =
    // 6, and & ~3 gives 4.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // A negative height only marks the rows as top-down; the number of rows is its absolute value.
    return std::string(row * static_cast<size_t>(height < 0 ? -height : height), '\x7F');
}

// A 24-bit BMP of these sides (a negative height: top-down).
std::string Bitmap(int32_t width, int32_t height) {
    // 54 bytes is the 14-byte file header followed by the 40-byte info header.
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Pixel data starts at 54; the info header size is 40, with 1 plane and 24 bits per pixel.
    Put32(bytes, 10, 54);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<uint32_t>(width));
    Put32(bytes, 22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    bytes += PixelRows(width, height);
    // The whole file size goes in last, after the pixel rows have been appended.
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// The old core header: 16-bit sides.
std::string CoreBitmap(uint16_t width, uint16_t height) {
    // 26 bytes is the 14-byte file header followed by the 12-byte core header, whose width and
    // height are 16-bit little-endian.
    std::string bytes(26, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 10, 26);
    Put32(bytes, 14, 12);
    bytes[18] = static_cast<char>(width & 0xFF);
    bytes[19] = static_cast<char>(width >> 8);
    bytes[20] = static_cast<char>(height & 0xFF);
    bytes[21] = static_cast<char>(height >> 8);
    bytes[22] = 1;
    bytes[24] = 24;
    return bytes + PixelRows(width, height);
}

TEST(WizardPictures, APictureFileIsReadOnlyWhenItIsAPictureOfSensibleSize) {
    TestTree tree("pictures");
    struct Case {
        const char* name;
        std::string content;
        bool read;
    };
    // Every readable case is 4 by 3, so one size check at the end covers them all.
    const Case cases[] = {
        {"small.bmp", Bitmap(4, 3), true},
        {"top-down.bmp", Bitmap(4, -3), true},
        {"text.bmp", "this is not a picture", false},
        {"wide.bmp", Bitmap(9000, 1), false},
        {"tall-top-down.bmp", Bitmap(1, -9000), false},
        {"core-small.bmp", CoreBitmap(4, 3), true},
        {"core-wide.bmp", CoreBitmap(9000, 1), false},
        {"empty.bmp", "", false},
    };
    for (const Case& c : cases) {
        tree.File(c.name, c.content);
        const qvl::win32::BitmapHandle picture = qvl::win32::LoadPictureFile(tree / c.name);
        EXPECT_EQ(static_cast<bool>(picture), c.read) << c.name;
        if (c.read) {
            const SIZE size = qvl::win32::PictureSize(picture.Get());
            EXPECT_EQ(size.cx, 4) << c.name;
            EXPECT_EQ(size.cy, 3) << c.name;
        }
    }
    EXPECT_FALSE(qvl::win32::LoadPictureFile(tree / "missing.bmp"));
    EXPECT_FALSE(qvl::win32::LoadPictureFile(""));

    // A file of 40 MiB is not opened as a picture, whatever it holds.
    tree.File("huge.jpg", "");
    HANDLE file = CreateFileA((tree / "huge.jpg").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    // 40 << 20 is 41,943,040 bytes; moving the file pointer there and setting the end grows the
    // file without writing its contents.
    size.QuadPart = 40ll << 20;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    EXPECT_FALSE(qvl::win32::LoadPictureFile(tree / "huge.jpg"));
}

} // namespace
