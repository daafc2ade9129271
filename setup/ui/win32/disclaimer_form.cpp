/*
 * Shows the disclaimer as a modal window with a bold title, the text, an agreement line and
 * Install and Cancel buttons. The text sits either in a read-only scrolling edit box or in a plain
 * label. ShowModal builds and runs the window and returns accepted_. OnCommand sets accepted_ from
 * the button that was pressed and then unloads the window. OnMessage paints labels in the face
 * colour and keeps the edit box on the window colour.
 */
#include "setup/ui/win32/disclaimer_form.h"

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/mnemonics.h"

namespace qvl::win32 {

namespace {
// The window size, and one rectangle that serves the text whether it is an edit box or a label.
constexpr int kWidth = 9240, kHeight = 7380;
constexpr int kTextLeft = 240, kTextTop = 900, kTextWidth = 8580, kTextHeight = 4320;
} // namespace

bool DisclaimerForm::ShowModal(const DisclaimerView& view, HWND owner,
                               const LanguageFont& languageFont) {
    // Reset on every call, so any close other than Install returns false.
    accepted_ = false;
    WindowSpec spec{"Disclaimer",
                    view.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kWidth,
                    kHeight,
                    owner,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    // If the window cannot be made, the disclaimer counts as refused.
    if (!CreateWindowFromSpec(spec)) return false;

    constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    HWND title = AddControl("STATIC", view.title, kLabel, 0, 240, 120, 8580, 660);
    HWND text = nullptr;
    // Only the TextBox placement sets textBox_, which OnMessage compares against to pick the white
    // background.
    if (view.place == DisclaimerPlace::TextBox) {
        // A multi-line edit box breaks lines only at CR LF, so the text is converted first. The
        // label takes the text as it is.
        text = AddControl("EDIT", WithCrLf(view.text),
                          WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL,
                          0, kTextLeft, kTextTop, kTextWidth, kTextHeight);
        textBox_ = text;
    } else {
        text = AddControl("STATIC", view.text, kLabel, 0, kTextLeft, kTextTop, kTextWidth,
                          kTextHeight);
    }
    HWND agreement = AddControl("STATIC", view.agreement, kLabel, 0, 240, 5340, 8580, 660);
    // The labels come back in the order given, so buttons[0] is Install and buttons[1] is Cancel.
    const std::vector<std::string> buttons =
        WithMnemonics({view.install, view.cancel}, IsAnsiLeadByte);
    HWND install = AddControl("BUTTON", buttons[0], WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              IDOK, 240, 6120, 5400, 660);
    HWND cancel = AddControl("BUTTON", buttons[1], WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             IDCANCEL, 6120, 6120, 2700, 660);

    // Title, agreement and Install use the view's point sizes in bold. The text and Cancel stay at
    // 10 points, not bold.
    SetControlFont(title, FormFont({L"MS Sans Serif", view.titlePoints, true, DEFAULT_CHARSET}));
    SetControlFont(text, FormFont({L"MS Sans Serif", 10, false, DEFAULT_CHARSET}));
    SetControlFont(agreement,
                   FormFont({L"MS Sans Serif", view.agreementPoints, true, DEFAULT_CHARSET}));
    SetControlFont(install,
                   FormFont({L"MS Sans Serif", view.installPoints, true, DEFAULT_CHARSET}));
    SetControlFont(cancel, FormFont({L"MS Sans Serif", 10, false, DEFAULT_CHARSET}));
    // Language fonts replace these only when the view asks for it and a function was supplied, and
    // they reach the window too.
    if (view.adaptLanguageFonts && languageFont)
        for (HWND control : {title, text, agreement, install, cancel, hwnd_})
            languageFont(control);

    CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(install);
    RunModal(*this, owner);
    return accepted_;
}

void DisclaimerForm::OnCommand(int id) {
    if (id != IDOK && id != IDCANCEL) return;
    accepted_ = id == IDOK;
    Unload();
}

LRESULT DisclaimerForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The read-only text box keeps its white page; labels take the face colour.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == textBox_) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (message == WM_CTLCOLORSTATIC) return FaceColouredStatic(wParam);
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
