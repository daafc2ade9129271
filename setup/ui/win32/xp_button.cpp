/*
 * Paints owner-drawn push buttons with a picture and a caption, either through the system's frame
 * control (plain look) or as a hand-drawn rounded face with gradients (XP look). Attach records
 * the look and installs HoverProc as a window subclass whose data is this object. Hover state, set
 * on mouse entry and cleared on leave, feeds the face choice. Draw, called for the parent's
 * WM_DRAWITEM, paints off screen when it can. DrawFace then paints the background and frame,
 * DrawContent lays out caption and picture as one centred block, and the focus rectangle goes on
 * top. Each setter invalidates the button so the change is repainted.
 */
#include "setup/ui/win32/xp_button.h"

#include <commctrl.h>

#include <cctype>
#include <string>

#include "setup/platform/win32/system_comctl32.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/font_cache.h"
#include "setup/ui/win32/wizard_pictures.h"
#include "setup/ui/xp_button_look.h"

namespace qvl::win32 {

namespace {

// The same id is used to install and to remove the subclass; the pair (HoverProc, id) identifies
// it.
constexpr UINT_PTR kHoverSubclassId = 1;

// An empty or negative-height rectangle draws nothing, because the loop does not run.
void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
    const int height = r.bottom - r.top;
    for (int y = 0; y < height; ++y) {
        // t runs from 0 on the first row to 255 on the last. For example, with a height of 21, row
        // 10 gives t = 10*255/20 = 127, about halfway between the colours. A one-row rectangle
        // gets the top colour only.
        const int t = height > 1 ? y * 255 / (height - 1) : 0;
        auto lerp = [t](int a, int b) { return a + (b - a) * t / 255; };
        const COLORREF c =
            RGB(lerp(GetRValue(top), GetRValue(bottom)), lerp(GetGValue(top), GetGValue(bottom)),
                lerp(GetBValue(top), GetBValue(bottom)));
        BrushHandle brush(CreateSolidBrush(c));
        RECT line{r.left, r.top + y, r.right, r.top + y + 1};
        FillRect(dc, &line, brush.Get());
    }
}

// The null brush makes RoundRect draw only the outline, so the gradient already painted inside
// stays visible; radius is used for both corner ellipse axes.
void RoundFrame(HDC dc, RECT r, COLORREF colour, int radius) {
    PenHandle pen(CreatePen(PS_SOLID, 1, colour));
    const SelectedObject p = SelectInto(dc, pen.Get());
    const SelectedObject b = SelectInto(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
}

// Measured the way it is drawn, so that fallback fonts count as they show.
SIZE MeasureText(HDC dc, const std::string& text) {
    // DT_CALCRECT with an empty rectangle only widens the rectangle to the text's extent and draws
    // nothing; DT_NOPREFIX makes every ampersand count as a character.
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

std::string TextOf(HWND window) {
    // Longer captions are cut to 255 bytes.
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

// After WM_NCDESTROY, HoverProc has already removed the subclass and nulled button_, so this only
// acts while the window is still alive.
XpButton::~XpButton() {
    if (button_ && IsWindow(button_))
        comctl32::RemoveWindowSubclass(button_, HoverProc, kHoverSubclassId);
}

// The subclass carries the raw this pointer, so the object must stay at this address (copying is
// deleted) and outlive the subclass or be destroyed first. greyByAverage_ must be set here before
// SetPicture builds the grey copy.
void XpButton::Attach(HWND button, bool xpLook, ButtonAlignment alignment, bool greyByAverage) {
    button_ = button;
    xpLook_ = xpLook;
    alignment_ = alignment;
    greyByAverage_ = greyByAverage;
    comctl32::SetWindowSubclass(button, HoverProc, kHoverSubclassId,
                                reinterpret_cast<DWORD_PTR>(this));
}

// The grey copy is made once here, keeping the magenta mask pixels, so drawing never re-greys.
void XpButton::SetPicture(RgbImage picture) {
    picture_ = std::move(picture);
    greyPicture_ = picture_;
    GreyPicture(greyPicture_.pixels, kPictureMask, greyByAverage_);
    if (button_) InvalidateRect(button_, nullptr, TRUE);
}

void XpButton::SetDefault(bool isDefault) {
    if (isDefault_ == isDefault) return;
    isDefault_ = isDefault;
    if (button_) InvalidateRect(button_, nullptr, TRUE);
}

// For example, caption "Next" with index 0 gives 'N'. An index at or past the caption's end,
// including npos, gives 0 and no key.
void XpButton::SetAccessKey(size_t index) {
    accessKey_ = index;
    const std::string text = button_ ? TextOf(button_) : std::string();
    accessLetter_ = index < text.size()
                        ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[index])))
                        : 0;
    if (button_) InvalidateRect(button_, nullptr, TRUE);
}

void XpButton::ClearHot() {
    if (!hot_) return;
    hot_ = false;
    if (button_) InvalidateRect(button_, nullptr, TRUE);
}

// Only the first move while not hot asks TrackMouseEvent for a single WM_MOUSELEAVE, which then
// clears the hot state. Every message still reaches DefSubclassProc, so the button's own behaviour
// is kept.
LRESULT CALLBACK XpButton::HoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<XpButton*>(data);
    if (message == WM_MOUSEMOVE && !self->hot_) {
        self->hot_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, TRUE);
    } else if (message == WM_MOUSELEAVE) {
        self->ClearHot();
    } else if (message == WM_NCDESTROY) {
        // Nulling button_ here keeps ClearHot, the setters and the destructor from touching a
        // destroyed window.
        comctl32::RemoveWindowSubclass(window, HoverProc, kHoverSubclassId);
        self->button_ = nullptr;
    }
    return comctl32::DefSubclassProc(window, message, wParam, lParam);
}

void XpButton::Draw(const DRAWITEMSTRUCT& item) const {
    const bool enabled = !(item.itemState & ODS_DISABLED);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    RECT r = item.rcItem;
    // Off screen first, so the button does not flicker while the mouse moves over it.
    MemoryDc memory(CreateCompatibleDC(item.hDC));
    BitmapHandle surface(CreateCompatibleBitmap(item.hDC, r.right - r.left, r.bottom - r.top));
    HDC dc = item.hDC;
    SelectedObject selected;
    if (memory && surface) {
        selected = SelectInto(memory.Get(), surface.Get());
        dc = memory.Get();
        OffsetRect(&r, -r.left, -r.top);
    }
    DrawFace(dc, r, enabled, pressed, focused);
    DrawContent(dc, r, enabled, pressed);
    // ODS_NOFOCUSRECT is the system's request not to show focus rectangles.
    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = r;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
    if (dc != item.hDC)
        BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, r.right, r.bottom, dc, 0, 0, SRCCOPY);
}

void XpButton::DrawFace(HDC dc, RECT r, bool enabled, bool pressed, bool focused) const {
    // A focused button is passed as default too, so focus gets the default ring.
    const ButtonFace face = DecideButtonFace(enabled, pressed, hot_, isDefault_ || focused);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // In the plain look, the default face gets a one-pixel window-frame outline and the frame
    // control drawn one pixel inside it.
    if (!xpLook_) {
        UINT state = DFCS_BUTTONPUSH;
        if (face == ButtonFace::Pressed) state |= DFCS_PUSHED;
        if (face == ButtonFace::Disabled) state |= DFCS_INACTIVE;
        if (face == ButtonFace::Hot) state |= DFCS_HOT;
        RECT inner = r;
        if (face == ButtonFace::Default) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&inner, -1, -1);
        }
        DrawFrameControl(dc, &inner, DFC_BUTTON, state);
        return;
    }
    // The gradient fills a body one pixel inside the outer rounded frame. The disabled face
    // returns without the dark frame or rings; hot and default faces add two rings of radius 5 and
    // 4, each one pixel further in.
    RECT body = r;
    InflateRect(&body, -1, -1);
    switch (face) {
    case ButtonFace::Disabled:
        FillGradient(dc, body, RGB(245, 244, 234), RGB(245, 244, 234));
        RoundFrame(dc, r, RGB(201, 199, 186), 6);
        return;
    case ButtonFace::Pressed:
        FillGradient(dc, body, RGB(209, 204, 193), RGB(239, 238, 232));
        break;
    default:
        FillGradient(dc, body, RGB(255, 255, 255), RGB(226, 223, 214));
        break;
    }
    RoundFrame(dc, r, RGB(0, 60, 116), 6);
    RECT ring = r;
    InflateRect(&ring, -1, -1);
    if (face == ButtonFace::Hot) {
        RoundFrame(dc, ring, RGB(248, 179, 48), 5);
        InflateRect(&ring, -1, -1);
        RoundFrame(dc, ring, RGB(253, 216, 137), 4);
    } else if (face == ButtonFace::Default) {
        RoundFrame(dc, ring, RGB(105, 130, 238), 5);
        InflateRect(&ring, -1, -1);
        RoundFrame(dc, ring, RGB(188, 212, 246), 4);
    }
}

void XpButton::DrawContent(HDC dc, RECT r, bool enabled, bool pressed) const {
    const std::string text = TextOf(button_);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(button_, WM_GETFONT, 0, 0));
    const SelectedObject selectedFont =
        SelectInto(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE textSize{0, 0};
    textSize = MeasureText(dc, text);
    // Text and picture are laid out as one centred block. For example, a 75-pixel button gives
    // room 65; text 40 plus gap 6 plus picture 16 is 62, which fits, and x = (75-62)/2 = 6.
    const int room = r.right - r.left - 10;
    // A caption wider than the button takes a smaller size of its font.
    SelectedObject smallerFont;
    LOGFONTW lf{};
    // A height of 0 means the default size, which cannot be scaled. For example, lfHeight -13,
    // room 65 and text 80 give MulDiv(-13, 65, 80) = -11. The re-measured text may still exceed
    // room, which DT_NOCLIP then lets overflow.
    if (textSize.cx > room && font && GetObjectW(font, sizeof lf, &lf) && lf.lfHeight != 0) {
        lf.lfHeight = MulDiv(lf.lfHeight, room, textSize.cx);
        if (HFONT smaller = ProgramFonts().Font(lf)) {
            smallerFont = SelectInto(dc, smaller);
            textSize = MeasureText(dc, text);
        }
    }
    // A long caption (in some languages) keeps the button readable by leaving out the picture.
    const bool withPicture = alignment_ != ButtonAlignment::TextOnly && picture_.width > 0 &&
                             textSize.cx + 6 + picture_.width <= room;
    const int gap = withPicture && !text.empty() ? 6 : 0;
    const int pictureWidth = withPicture ? picture_.width : 0;
    const int total = textSize.cx + gap + pictureWidth;
    // Pressing shifts text and picture one pixel right and down.
    const int shift = pressed ? 1 : 0;
    int x = r.left + (r.right - r.left - total) / 2 + shift;
    const int centreY = (r.top + r.bottom) / 2 + shift;

    auto drawPicture = [&](int left) {
        const int top = centreY - picture_.height / 2;
        if (enabled) {
            DrawMaskedPicture(dc, picture_, kPictureMask, left, top);
        } else if (greyByAverage_) {
            DrawMaskedPicture(dc, greyPicture_, kPictureMask, left, top);
        } else {
            // Etched: a white copy a pixel down and right under the grey shape.
            RgbImage highlight = greyPicture_;
            for (Rgb& p : highlight.pixels)
                if (!(p == kPictureMask)) p = {255, 255, 255};
            DrawMaskedPicture(dc, highlight, kPictureMask, left + 1, top + 1);
            DrawMaskedPicture(dc, greyPicture_, kPictureMask, left, top);
        }
    };
    if (withPicture && alignment_ == ButtonAlignment::PictureBeforeText) {
        drawPicture(x);
        x += pictureWidth + gap;
    }
    SetBkMode(dc, TRANSPARENT);
    RECT textRect{x, centreY - textSize.cy / 2, x + textSize.cx, centreY + textSize.cy / 2 + 1};
    // The access key shows underlined: "&" marks it, other ampersands are doubled.
    std::string shown;
    // For example, "Save & Exit" with key 0 becomes "&Save && Exit", which DrawText shows as "Save
    // & Exit" with the S underlined.
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == accessKey_) shown += '&';
        if (text[i] == '&') shown += '&';
        shown += text[i];
    }
    const UINT prefix = accessKey_ < text.size() ? 0 : DT_NOPREFIX;
    // Disabled text is etched like the picture: a highlight copy one pixel down and right, then
    // grey text over it.
    if (enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextA(dc, shown.c_str(), -1, &textRect, DT_SINGLELINE | DT_NOCLIP | prefix);
    } else {
        RECT etched = textRect;
        OffsetRect(&etched, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, shown.c_str(), -1, &etched, DT_SINGLELINE | DT_NOCLIP | prefix);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, shown.c_str(), -1, &textRect, DT_SINGLELINE | DT_NOCLIP | prefix);
    }
    if (withPicture && alignment_ == ButtonAlignment::PictureAfterText)
        drawPicture(x + textSize.cx + gap);
}

} // namespace qvl::win32
