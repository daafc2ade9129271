#pragma once
// The drawn progress bar of the wizard and the uninstaller: a child window that
// paints a value between Min and Max, solid or in segments, with the percentage
// written over it.

#include <windows.h>

#include <string>

namespace qvl::win32 {

class ProgressBar {
  public:
    ProgressBar() = default;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Creates the bar as a child of parent at the given pixel rectangle.
    bool Create(HWND parent, const RECT& place, int pointSize);
    HWND Handle() const { return window_; }

    void SetValue(int value);
    int Value() const { return value_; }
    int Percent() const;
    void SetText(std::string text); // drawn framed by one blank on each side
    void SetShowText(bool show) { showText_ = show; }
    void SetSegments(bool segments) { segments_ = segments; }

  private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    void Paint(HDC dc) const;

    HWND window_ = nullptr;
    int min_ = 0, max_ = 100, value_ = 0;
    bool showText_ = true, segments_ = true;
    std::string text_;
    HFONT font_ = nullptr;
    COLORREF backColour_ = GetSysColor(COLOR_BTNFACE);
    COLORREF barColour_ = GetSysColor(COLOR_HIGHLIGHT);
};

} // namespace qvl::win32
