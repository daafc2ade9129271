/*
 * Shows a modeless "please wait" popup while the install runs: a centred bold message, an optional
 * moving marquee bar, and the wait cursor over the whole window. Show builds the window anew each
 * time and returns at once. The form refuses the close box, so the window stays until its owner
 * unloads it.
 */
#include "setup/ui/win32/install_message_form.h"

#include <commctrl.h>

namespace qvl::win32 {

void InstallMessageForm::Show(const InstallMessageView& view, HWND owner,
                              const LanguageFont& languageFont) {
    // Drops any window left from an earlier Show, so calling Show again replaces the message
    // instead of stacking a second popup.
    Unload();
    WindowSpec spec{"InstallMSG",
                    view.caption,
                    WS_POPUP | WS_CAPTION | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kInstallMessageWidth,
                    view.formHeight,
                    owner,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    if (!CreateWindowFromSpec(spec)) return;
    HWND label = AddControl("STATIC", view.text, WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 120, 300,
                            6030, 600);
    SetControlFont(label, FormFont({L"MS Sans Serif", 12, true, DEFAULT_CHARSET}));
    if (view.animation) {
        // Where the animated picture plays: a moving bar stands for it.
        HWND bar =
            AddControl(PROGRESS_CLASSA, "", WS_VISIBLE | PBS_MARQUEE, 0, 240, 1200, 5790, 300);
        // TRUE starts the marquee, and 50 is the number of milliseconds between its steps.
        SendMessageA(bar, PBM_SETMARQUEE, TRUE, 50);
    }
    if (view.adaptLanguageFonts && languageFont)
        for (HWND control : {label, hwnd_})
            languageFont(control);
    CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

LRESULT InstallMessageForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) return FaceColouredStatic(wParam);
    // Returning TRUE stops the default handling from putting the arrow cursor back.
    if (message == WM_SETCURSOR) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
