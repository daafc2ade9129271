// A form moved to a display of another resolution: its controls and their fonts scale with it,
// later layouts use the new resolution, and the window takes the place the system suggests.

#include "setup/ui/win32/form.h"

#include <windows.h>

#include <gtest/gtest.h>

#ifndef WM_DPICHANGED
// The value of WM_DPICHANGED, for headers that do not define it.
#define WM_DPICHANGED 0x02E0
#endif

namespace qvl {
namespace {

class OneLabelForm : public win32::Form {
  public:
    bool Open() {
        if (!CreateWindowFromSpec(
                {"QVLDpiTestForm", "Resolution", WS_OVERLAPPEDWINDOW, 0, 4800, 3600}))
            return false;
        // The label gets an explicit 8-point font, so there is a font size to check after scaling.
        label = AddControl("STATIC", "Selected Folder:", WS_VISIBLE, 1, 240, 240, 2400, 300);
        SetControlFont(label, win32::FormFont({L"MS Sans Serif", 8, false, DEFAULT_CHARSET}));
        return label != nullptr;
    }
    HWND label = nullptr;
};

// Converts the screen rectangle into the parent's client coordinates. Its two corners are passed
// as two points.
RECT PlaceInParent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int FontHeight(HWND control) {
    // A negative lfHeight gives the character height in pixels. The test asserts this sign and
    // expects it to double with the resolution.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
}

void MoveToDisplayOf(HWND window, int dpi, const RECT& suggested) {
    // The message is sent as the system would send it: the same resolution for x and y in wParam,
    // and the suggested window rectangle's address in lParam.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST(FormResolution, ADisplayOfTwiceTheResolutionDoublesTheControlsAndTheirFonts) {
    OneLabelForm form;
    ASSERT_TRUE(form.Open());
    const int dpi = win32::LayoutDpi();
    const RECT before = PlaceInParent(form.label);
    const int fontBefore = FontHeight(form.label);
    ASSERT_LT(fontBefore, 0);

    // The suggested window is 640 by 480 pixels at (10, 20).
    const RECT suggested{10, 20, 10 + 2 * 320, 20 + 2 * 240};
    MoveToDisplayOf(form.Handle(), 2 * dpi, suggested);
    const RECT after = PlaceInParent(form.label);
    EXPECT_EQ(after.left, 2 * before.left);
    EXPECT_EQ(after.top, 2 * before.top);
    EXPECT_EQ(after.right - after.left, 2 * (before.right - before.left));
    EXPECT_EQ(after.bottom - after.top, 2 * (before.bottom - before.top));
    EXPECT_EQ(FontHeight(form.label), 2 * fontBefore);
    EXPECT_EQ(win32::LayoutDpi(), 2 * dpi);
    // 1440 twips make one inch, so the conversion yields the new resolution itself.
    EXPECT_EQ(win32::TwipsToPixelsX(1440), 2 * dpi);
    RECT window;
    GetWindowRect(form.Handle(), &window);
    EXPECT_TRUE(EqualRect(&window, &suggested));

    // And back: the same place and font as before.
    const RECT original{10, 20, 330, 260};
    MoveToDisplayOf(form.Handle(), dpi, original);
    const RECT back = PlaceInParent(form.label);
    EXPECT_TRUE(EqualRect(&back, &before));
    EXPECT_EQ(FontHeight(form.label), fontBefore);
    EXPECT_EQ(win32::LayoutDpi(), dpi);
}

} // namespace
} // namespace qvl
