#pragma once
// A top-level window with its controls, laid out in twips, that turns window
// messages into the events a form handles (Load, Timer, Click, QueryUnload).

#include <windows.h>

#include <string>

#include "setup/ui/dialog_keys.h"

namespace qvl::win32 {

// The resolution (dots per inch) the program's windows are laid out at: the display's.
int LayoutDpi();
// Twips (1440 per inch) to screen pixels at the display's resolution.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsY(int pixels);

struct FontSpec {
    std::wstring name = L"MS Sans Serif";
    int points = 8;
    bool bold = false;
    BYTE charset = DEFAULT_CHARSET;
};
// Font height (negative: character height) of a point size on the screen.
int FontHeightForPoints(int points);
// The font of a spec, owned by the program's font cache.
HFONT FormFont(const FontSpec& spec);

class Form {
  public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    HWND Handle() const { return hwnd_; }
    bool IsOpen() const { return hwnd_ != nullptr && IsWindow(hwnd_); }
    void Unload(); // destroys the window without asking

    // Keys the form takes before its controls see them, wherever the focus is
    // among them. True when the message was used.
    virtual bool PreTranslate(MSG&) { return false; }

    // Tab, the arrows and the access keys as a dialog takes them; Enter and Esc
    // as the key rules say (the focused button takes Enter itself). On the way
    // the button that Enter would press takes the default look. True when the
    // message was used.
    bool TakeDialogKey(MSG& msg);

    // The form a window belongs to; null for any other window.
    static Form* OfWindow(HWND window);

  protected:
    struct WindowSpec {
        const char* className;
        std::string caption;
        DWORD style;
        DWORD exStyle;
        int widthTwips, heightTwips; // outer size
        HWND owner = nullptr;
        HICON icon = nullptr;
    };
    bool CreateWindowFromSpec(const WindowSpec& spec);
    HWND AddControl(const char* windowClass, const std::string& text, DWORD style, int id,
                    int leftTwips, int topTwips, int widthTwips, int heightTwips);
    void MoveControl(HWND control, int leftTwips, int topTwips, int widthTwips, int heightTwips);
    void CentreOnScreen();
    // Gives a control a font that outlives it (one of the font cache).
    void SetControlFont(HWND control, HFONT font);

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR) {}
    virtual void OnCommand(int /*id*/) {}
    virtual bool OnQueryUnload() { return true; } // close box: true lets it close
    virtual void OnPaint(HDC) {}
    // The buttons Enter and Esc press where the focus is on none of its own:
    // IDOK and IDCANCEL, unless such a button is hidden or disabled.
    virtual KeyButtons DialogKeyButtons() const;
    // Draws the button with the id (kNoButton: none) as the default one.
    virtual void ShowDefaultButton(int id);

    HWND hwnd_ = nullptr;

  private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
};

// Runs the window's own message loop until it is closed, with its owner
// disabled meanwhile: the modal form pattern.
void RunModal(Form& form, HWND owner);

// Lets pending window events run.
void DoEvents();

} // namespace qvl::win32
