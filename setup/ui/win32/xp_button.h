#pragma once
// The wizard's owner-drawn buttons: a picture and a caption, in the plain
// raised look or the rounded XP look, with normal, hot, pressed, disabled and
// default states and a visible focus.

#include <windows.h>

#include <string>

#include "setup/ui/bilinear_scale.h"
#include "setup/ui/wizard_style.h"

namespace qvl::win32 {

class XpButton {
  public:
    XpButton() = default;
    XpButton(const XpButton&) = delete;
    XpButton& operator=(const XpButton&) = delete;
    ~XpButton();

    // Takes over drawing and hover tracking of an owner-drawn button.
    void Attach(HWND button, bool xpLook, ButtonAlignment alignment, bool greyByAverage);
    void SetPicture(RgbImage picture); // mask colour: magenta
    void SetDefault(bool isDefault);
    // The caption's letter underlined as its access key (npos: none); the upper-cased letter.
    void SetAccessKey(size_t index);
    char AccessLetter() const { return accessLetter_; }
    void ClearHot();
    HWND Handle() const { return button_; }
    // Paints the button for WM_DRAWITEM of its parent.
    void Draw(const DRAWITEMSTRUCT& item) const;

  private:
    static LRESULT CALLBACK HoverProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void DrawFace(HDC dc, RECT r, bool enabled, bool pressed, bool focused) const;
    void DrawContent(HDC dc, RECT r, bool enabled, bool pressed) const;

    HWND button_ = nullptr;
    bool xpLook_ = false;
    ButtonAlignment alignment_ = ButtonAlignment::PictureBeforeText;
    bool greyByAverage_ = false;
    bool isDefault_ = false;
    bool hot_ = false;
    RgbImage picture_, greyPicture_;
    size_t accessKey_ = std::string::npos;
    char accessLetter_ = 0;
};

inline constexpr Rgb kPictureMask{255, 0, 255};

} // namespace qvl::win32
