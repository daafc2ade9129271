/*
 * Shows the CreateDir question as a modal window with a Yes and a No button and reports which one
 * closed it. ShowModal builds the window and runs it modally over the owner. OnCommand records the
 * choice in create_ and unloads the window, and ShowModal then returns create_.
 */
#include "setup/ui/win32/create_folder_form.h"

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/mnemonics.h"

namespace qvl::win32 {

bool CreateFolderForm::ShowModal(const CreateFolderView& view, HWND owner,
                                 const LanguageFont& languageFont) {
    // Reset on every call, so a close that never reaches OnCommand with IDOK answers false, even
    // when the same form is shown again.
    create_ = false;
    WindowSpec spec{"CreateDir",
                    view.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    6300,
                    2400,
                    owner,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    // If the window cannot be made, the question counts as refused.
    if (!CreateWindowFromSpec(spec)) return false;
    // The labels come back in the order given, so buttons[0] is Yes and buttons[1] is No.
    const std::vector<std::string> buttons = WithMnemonics({view.yes, view.no}, IsAnsiLeadByte);
    HWND label = AddControl("STATIC", view.question, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 240,
                            180, 5700, 840);
    // IDOK and IDCANCEL are the only ids that OnCommand acts on.
    HWND yes = AddControl("BUTTON", buttons[0], WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                          1200, 1200, 1700, 500);
    HWND no = AddControl("BUTTON", buttons[1], WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
                         3300, 1200, 1700, 500);
    const HFONT font = FormFont({L"MS Sans Serif", 10, false, DEFAULT_CHARSET});
    for (HWND control : {label, yes, no})
        SetControlFont(control, font);
    // Applied after the fixed font so the language font replaces it, and applied to the window
    // itself as well.
    if (languageFont)
        for (HWND control : {label, yes, no, hwnd_})
            languageFont(control);
    CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(yes);
    RunModal(*this, owner);
    return create_;
}

void CreateFolderForm::OnCommand(int id) {
    // Commands from any other control are ignored and leave the window open.
    if (id != IDOK && id != IDCANCEL) return;
    create_ = id == IDOK;
    Unload();
}

LRESULT CreateFolderForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) return FaceColouredStatic(wParam);
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
