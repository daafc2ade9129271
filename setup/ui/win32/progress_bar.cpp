/*
 * Draws a progress bar of its own as a child window. Create registers the window class once per
 * process and passes the object's address through CreateWindowExA, and WindowProc reads it back to
 * paint. SetValue and SetText only store the new state and invalidate. All drawing happens in
 * Paint, which renders the whole client area off screen and copies it in one step, with Percent
 * setting the bar's width. The window is created hidden, so the owner must show it.
 */
#include "setup/ui/win32/progress_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

namespace {
constexpr const char* kClassName = "QVLProgressBar";
// Converted with TwipsToPixelsX at paint time, so the segments grow with the screen's density.
constexpr int kSegmentWidthTwips = 120, kSegmentGapTwips = 30; // 8 and 2 pixels at 96 dpi
} // namespace

bool ProgressBar::Create(HWND parent, const RECT& place, int pointSize) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // A second bar finds the class already registered and reuses it instead of registering it
    // again.
    if (!GetClassInfoExA(instance, kClassName, &wc)) {
        wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        if (!RegisterClassExA(&wc)) return false;
    }
    font_ = FormFont({L"Tahoma", pointSize, false, DEFAULT_CHARSET});
    // Created without WS_VISIBLE; this is passed as lpCreateParams and stored by WindowProc at
    // WM_NCCREATE.
    window_ = CreateWindowExA(WS_EX_STATICEDGE, kClassName, "", WS_CHILD, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, parent, nullptr,
                              instance, this);
    return window_ != nullptr;
}

void ProgressBar::SetValue(int value) {
    // Out-of-range values are pinned to the ends, so 150 on the 0 to 100 range shows as full.
    // FALSE skips erasing, which Paint does not need since it fills every pixel itself.
    value_ = std::clamp(value, min_, max_);
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

int ProgressBar::Percent() const {
    if (max_ <= min_) return 0;
    // Integer division rounds down: a value of 5 on a 0 to 200 range gives 2.
    return std::clamp((value_ - min_) * 100 / (max_ - min_), 0, 100);
}

void ProgressBar::SetText(std::string text) {
    text_ = std::move(text);
    if (!window_) return;
    // Also its window text, for screen readers and for whoever checks the window from outside.
    SetWindowTextA(window_, text_.c_str());
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK ProgressBar::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no pointer stored, which is why the branches
    // below check self.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ProgressBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        self->Paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    // Erasing is refused because Paint covers the whole client area anyway.
    if (message == WM_ERASEBKGND) return 1;
    // Answers as the system's progress bar does, so that tools that read one read this too.
    if (message == PBM_GETPOS && self) return self->value_;
    // Clears the handle so later SetValue and SetText calls stop touching a destroyed window.
    if (message == WM_NCDESTROY && self) self->window_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
}

void ProgressBar::Paint(HDC target) const {
    RECT r;
    GetClientRect(window_, &r);
    // Drawn off screen and copied, so the sweep does not flicker.
    MemoryDc memory(CreateCompatibleDC(target));
    BitmapHandle surface(CreateCompatibleBitmap(target, r.right, r.bottom));
    if (!memory || !surface) return;
    const SelectedObject selected = SelectInto(memory.Get(), surface.Get());
    HDC dc = memory.Get();

    BrushHandle back(CreateSolidBrush(backColour_));
    FillRect(dc, &r, back.Get());
    // Two pixels are kept for the edges: with a client width of 202 at 50 percent, the bar is 100
    // pixels wide, starting at x = 1.
    const int barWidth = (r.right - 2) * Percent() / 100;
    BrushHandle bar(CreateSolidBrush(barColour_));
    if (segments_) {
        const int segment = TwipsToPixelsX(kSegmentWidthTwips);
        const int gap = std::max(1, TwipsToPixelsX(kSegmentGapTwips));
        // At 96 dpi the chunks are 8 pixels wide and start 10 apart (1, 11, 21 ...), and the last
        // one is cut at the bar's end. The gap never falls below one pixel.
        for (int x = 1; x < 1 + barWidth; x += segment + gap) {
            RECT chunk{x, 2, std::min(x + segment, 1 + barWidth), r.bottom - 2};
            FillRect(dc, &chunk, bar.Get());
        }
    } else {
        RECT solid{1, 1, 1 + barWidth, r.bottom - 1};
        FillRect(dc, &solid, bar.Get());
    }
    if (showText_ && !text_.empty()) {
        // The blanks around the text give it a plain backing that reads over any part of the bar.
        const std::string framed = " " + text_ + " ";
        // Falls back to the stock GUI font when Create made no font.
        const SelectedObject font =
            SelectInto(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, backColour_);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, framed.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Copies the whole finished image onto the screen at once.
    BitBlt(target, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
}

} // namespace qvl::win32
