/*
 * Shows the install-success window and collects the finishing choices. ShowModal keeps the view
 * and builds every control either hidden or at zero size, then sets the fonts and measures the
 * wrapped texts. LayoutInstallSuccess places the controls, only the parts the view asks for are
 * shown, and the window runs modally. OK turns the check boxes into FinishingChoices through
 * SuccessChoices, while the close box leaves the choices empty.
 */
#include "setup/ui/win32/install_success_form.h"

#include <tuple>

namespace qvl::win32 {

namespace {

constexpr int kOkId = IDOK;
constexpr int kOpenProgramId = 101, kReadmeId = 102, kRestartNoId = 103;

bool Checked(HWND box) {
    // Only BST_CHECKED counts, so an indeterminate box reads as cleared.
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

FinishingChoices InstallSuccessForm::ShowModal(const InstallSuccessView& view, HWND owner,
                                               HICON icon, const LanguageFont& font) {
    // Kept so that RecordChoices can pass the view to SuccessChoices after the user has clicked.
    view_ = view;
    choices_ = {};
    WindowSpec spec{"InstSuccess",
                    view.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kSuccessLabelWidth,
                    kSuccessBareHeight,
                    owner,
                    icon};
    // If the window cannot be made, the empty choices set just above are returned, so nothing is
    // started.
    if (!CreateWindowFromSpec(spec)) return choices_;
    const DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    // The boxes and the restart title lack WS_VISIBLE; the layout loop below shows each one only
    // when the view asks for it.
    const DWORD box = WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
    HWND success = AddControl("STATIC", view.label, label, 0, 0, 0, kSuccessLabelWidth, 240);
    HWND restartTitle = AddControl("STATIC", view.restartTitle, SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                                   kSuccessLabelWidth, 240);
    openProgram_ = AddControl("BUTTON", view.openProgramCaption, box, kOpenProgramId, 0, 0, 0, 0);
    readme_ = AddControl("BUTTON", view.readmeCaption, box, kReadmeId, 0, 0, 0, 0);
    restartNo_ = AddControl("BUTTON", view.restartNo, box, kRestartNoId, 0, 0, 0, 0);
    HWND ok = AddControl("BUTTON", view.ok, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kOkId, 0, 0,
                         0, 0);
    SetControlFont(success, FormFont({L"MS Sans Serif", 12, true, DEFAULT_CHARSET}));
    const HFONT standard = FormFont({L"MS Sans Serif", 10, false, DEFAULT_CHARSET});
    for (HWND control : {restartTitle, openProgram_, readme_, restartNo_, ok})
        SetControlFont(control, standard);
    if (font)
        for (HWND control : {success, restartTitle, openProgram_, readme_, restartNo_, ok, hwnd_})
            font(control);

    // A restart title that is not shown is measured as 0 twips high, so the layout leaves no room
    // for it.
    const InstallSuccessLayout layout = LayoutInstallSuccess(
        view, WrappedTextHeightTwips(success, view.label, kSuccessLabelWidth),
        view.restartShown
            ? WrappedTextHeightTwips(restartTitle, view.restartTitle, kSuccessLabelWidth)
            : 0);
    // Each row holds a control, its place and whether it shows; the success label and OK always
    // show.
    for (auto [control, r, shown] : {std::tuple{success, layout.label, true},
                                     {restartTitle, layout.restartTitle, view.restartShown},
                                     {restartNo_, layout.restartNo, view.restartShown},
                                     {openProgram_, layout.openProgram, view.openProgramShown},
                                     {readme_, layout.readme, view.readmeShown},
                                     {ok, layout.ok, true}}) {
        MoveControl(control, r.left, r.top, r.width, r.height);
        ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    }
    // The two offer boxes start as the view says; the restart-later box is never set here, so it
    // starts cleared.
    SendMessageA(openProgram_, BM_SETCHECK, view.openProgramChecked ? BST_CHECKED : BST_UNCHECKED,
                 0);
    SendMessageA(readme_, BM_SETCHECK, view.readmeChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixelsX(layout.formWidth),
                 TwipsToPixelsY(layout.formHeight), SWP_NOMOVE | SWP_NOZORDER);
    CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    // Focus starts on OK, the default button.
    SetFocus(ok);
    RunModal(*this, owner);
    return choices_;
}

void InstallSuccessForm::RecordChoices() {
    choices_ = SuccessChoices(view_, Checked(openProgram_), Checked(readme_), Checked(restartNo_));
}

void InstallSuccessForm::OnCommand(int id) {
    // Check box clicks arrive here too and are ignored, because auto check boxes toggle
    // themselves; only OK records the choices.
    if (id != kOkId) return;
    RecordChoices();
    Unload();
}

bool InstallSuccessForm::OnQueryUnload() {
    // Closed without OK: nothing is started, and above all no restart.
    choices_ = {};
    return true;
}

LRESULT InstallSuccessForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) return FaceColouredStatic(wParam);
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
