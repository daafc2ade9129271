/*
 * Offers a missing requirement in a modal window and reports which way the user took. ShowModal
 * resets the state, and Load builds fixed-position labels, the download or web page button in one
 * shared spot, and Cancel. RunModal then runs until OnCommand unloads the window. Choosing the
 * download calls downloadAndInstall while the window stays up with its buttons hidden. Meanwhile
 * waiting_ drops further commands and turns the close box into a recorded cancel.
 */
#include "setup/ui/win32/missing_requirement_form.h"

namespace qvl::win32 {

namespace {
constexpr int kDownloadInstallId = 201;
constexpr int kWebPageId = 202;
constexpr int kCancelId = IDCANCEL; // Esc
constexpr int kDesignWidth = 7620, kDesignHeight = 5520;
} // namespace

MissingRequirementChoice
MissingRequirementForm::ShowModal(const MissingRequirementView& view, HWND owner,
                                  const std::function<void(HWND)>& applyLanguageFont,
                                  const std::function<void()>& downloadAndInstall) {
    // Reset on each call, so a reused form starts from Cancel and from no close during a wait.
    choice_ = MissingRequirementChoice::Cancel;
    downloadAndInstall_ = downloadAndInstall;
    closedWhileWaiting_ = false;
    Load(view, owner, applyLanguageFont);
    if (!IsOpen()) return choice_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    RunModal(*this, owner);
    return choice_;
}

void MissingRequirementForm::Load(const MissingRequirementView& view, HWND owner,
                                  const std::function<void(HWND)>& applyLanguageFont) {
    WindowSpec spec{"frmMissingRequirement1",
                    view.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kDesignWidth,
                    kDesignHeight,
                    owner,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    if (!CreateWindowFromSpec(spec)) return;

    constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    HWND heading = AddControl("STATIC", view.heading, kLabel, 0, 240, 180, 7000, 360);
    HWND line1 = AddControl("STATIC", view.line1, kLabel, 0, 240, 660, 7000, 600);
    HWND line2 = AddControl("STATIC", view.line2, kLabel, 0, 240, 1380, 7000, 1980);
    HWND line3 = AddControl("STATIC", view.line3, kLabel, 0, 240, 3420, 7000, 600);
    // The two ways share one place; only the chosen one is shown.
    install_ = AddControl("BUTTON", "Download && Install", WS_TABSTOP | BS_DEFPUSHBUTTON,
                          kDownloadInstallId, 240, 4260, 3300, 480);
    // Both buttons are default buttons without WS_VISIBLE; the ShowWindow calls below decide which
    // is seen. The "&&" shows a single ampersand instead of marking an access key.
    HWND webPage = AddControl("BUTTON", "Go to download webpage", WS_TABSTOP | BS_DEFPUSHBUTTON,
                              kWebPageId, 240, 4260, 3300, 480);
    cancel_ = AddControl("BUTTON", view.cancelText, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         kCancelId, 4800, 4260, 2440, 480);
    ShowWindow(install_, view.showDownloadInstall ? SW_SHOW : SW_HIDE);
    ShowWindow(webPage, view.showWebPage ? SW_SHOW : SW_HIDE);

    SetControlFont(heading, FormFont({L"MS Sans Serif", 12, true, DEFAULT_CHARSET}));
    const int linePoints = view.flashSmallLines ? 10 : 12;
    const HFONT body = FormFont({L"MS Sans Serif", linePoints, false, DEFAULT_CHARSET});
    SetControlFont(line1, FormFont({L"MS Sans Serif", 12, false, DEFAULT_CHARSET}));
    SetControlFont(line2, body);
    SetControlFont(line3, body);
    if (applyLanguageFont) {
        for (HWND control : {heading, line1, line2, line3, install_, webPage, cancel_, hwnd_})
            applyLanguageFont(control);
    }
    // Focus goes to whichever way the view shows, and to the web page button whenever the download
    // is not offered.
    SetFocus(view.showDownloadInstall ? install_ : webPage);
    CentreOnScreen();
}

void MissingRequirementForm::OnCommand(int id) {
    // Commands that arrive while the downloader runs are dropped.
    if (waiting_) return;
    switch (id) {
    case kDownloadInstallId:
        choice_ = MissingRequirementChoice::DownloadInstall;
        // Returns only when the download call is over; Unload below then closes the window.
        WaitForDownload();
        break;
    case kWebPageId:
        choice_ = MissingRequirementChoice::WebPage;
        break;
    case kCancelId:
        choice_ = MissingRequirementChoice::Cancel;
        break;
    default:
        return;
    }
    Unload();
}

// The window stays, without its buttons, while the downloader runs: the user sees what is
// going on, and closing it ends the wait and the program.
void MissingRequirementForm::WaitForDownload() {
    ShowWindow(install_, SW_HIDE);
    // With Cancel hidden as well, the close box is the only way out during the wait.
    ShowWindow(cancel_, SW_HIDE);
    SetFocus(hwnd_);
    // Paints the changed window now, before the long call holds the thread.
    UpdateWindow(hwnd_);
    // Without a downloader the choice stays DownloadInstall and the window closes at once.
    if (!downloadAndInstall_) return;
    waiting_ = true;
    downloadAndInstall_();
    waiting_ = false;
}

bool MissingRequirementForm::OnQueryUnload() {
    // Outside a wait, the close box lets the window close and keeps choice_, which is Cancel
    // unless a button set it.
    if (!waiting_) return true;
    // The wait sees this and ends; the window closes once it has.
    closedWhileWaiting_ = true;
    choice_ = MissingRequirementChoice::Cancel;
    return false;
}

LRESULT MissingRequirementForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        // Labels are painted with the system face brush, and the transparent mode stops their text
        // from filling its own background.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
