/*
 * Runs the main patch window, whose content and steps come from presenter_. The constructor hands
 * the presenter the settings and callbacks from setup_, with this form as its view. Load builds
 * blank controls, and ApplyView draws each PatchWindowView the presenter returns. Next, Cancel,
 * the close box and Alt+F11/F12 go to the presenter, whose requests come back through the methods
 * at the end. Those methods mostly forward to optional setup_ callbacks and do nothing when a
 * callback is empty. progress_ is a separate wait window, and the destructor closes it before this
 * one.
 */
#include "setup/ui/win32/patch_window_form.h"

#include <utility>

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/win32/disclaimer_form.h"
#include "setup/ui/win32/font_cache.h"

namespace qvl::win32 {

namespace {

enum ControlId : int {
    kNextId = IDOK,       // Enter
    kCancelId = IDCANCEL, // Esc
};

struct Rect {
    int left, top, width, height;
};

constexpr int kTextLeft = 240;
constexpr int kTextWidth = 6600;
constexpr Rect kTitle{kTextLeft, 180, kTextWidth, 495};
constexpr Rect kDescriptionTitle{kTextLeft, 780, kTextWidth, 300};
constexpr Rect kReasonTitle{kTextLeft, 780, kTextWidth, 2520}; // the reason wraps
constexpr Rect kInfo{kTextLeft, 1140, kTextWidth, 1275};
constexpr Rect kInstructions{kTextLeft, 2475, kTextWidth, 900};
constexpr int kButtonTop = 3540;
constexpr int kButtonHeight = 375;
constexpr Rect kCancel{4320, kButtonTop, 1215, kButtonHeight};
constexpr Rect kNext{5640, kButtonTop, 1215, kButtonHeight};
// The languages 200 to 700 have longer captions.
constexpr int kWiderBy = 1000;
constexpr int kCancelLeftBy = 2000;
constexpr int kNextLeftBy = 1000;

// Builds a LOGFONT for the fixed face at the given point size and lets ProgramFonts supply the
// font.
HFONT LabelFont(int points, bool bold, bool underline) {
    LOGFONTW lf{};
    lf.lfHeight = FontHeightForPoints(points);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    return ProgramFonts().Font(lf);
}

} // namespace

// files_ and presenter_ read setup_ after the move, which needs setup_ to be declared before them
// in the class.
PatchWindowForm::PatchWindowForm(PatchWindowSetup setup)
    : setup_(std::move(setup)), files_(setup_.files),
      presenter_({setup_.settings, setup_.run, setup_.install, setup_.items, setup_.previousInstall,
                  setup_.message, IsAnsiLeadByte, files_, setup_.host},
                 *this) {}

PatchWindowForm::~PatchWindowForm() {
    // The progress window goes first, because it is owned by this window whenever this window was
    // visible.
    progress_.Unload();
    Unload();
}

void PatchWindowForm::Show() {
    Load(true);
}

void PatchWindowForm::RunSilently() {
    // Builds the window without showing it and starts the first step at once.
    Load(false);
    presenter_.Next();
}

void PatchWindowForm::Load(bool visible) {
    WindowSpec spec{"Patch1",
                    "",
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    0,
                    kPatchFormWidth,
                    kPatchFormHeight,
                    nullptr,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    if (!CreateWindowFromSpec(spec)) return;
    CreateControls();
    ApplyView(presenter_.Load());
    CentreOnScreen();
    // A silent run stops here: the window is centred but never shown, so no focus is set.
    if (!visible) return;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(IsWindowVisible(next_) ? next_ : cancel_);
}

void PatchWindowForm::CreateControls() {
    constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    // Every control is created empty and at zero size; ApplyView sets the text, place, font and
    // visibility for each view.
    title_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    descriptionTitle_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    info_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    instructions_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    next_ =
        AddControl("BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kNextId, 0, 0, 0, 0);
    cancel_ =
        AddControl("BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancelId, 0, 0, 0, 0);
}

void PatchWindowForm::ApplyView(const PatchWindowView& view) {
    SetWindowTextA(hwnd_, view.caption.c_str());
    // The title label repeats the window caption.
    SetWindowTextA(title_, view.caption.c_str());
    SetWindowTextA(descriptionTitle_, view.descriptionTitle.c_str());
    SetWindowTextA(info_, view.info.c_str());
    SetWindowTextA(instructions_, view.instructions.c_str());
    SetWindowTextA(cancel_, view.cancelCaption.c_str());
    SetWindowTextA(next_, view.nextCaption.c_str());

    Rect cancel = kCancel, next = kNext;
    // Worked example: Cancel moves from 4320 to 2320 and Next from 5640 to 4640, both 2215 wide.
    // Next still ends at 6855, and the 105-twip gap between the buttons stays.
    if (view.widerButtons) {
        cancel.left -= kCancelLeftBy;
        next.left -= kNextLeftBy;
        cancel.width += kWiderBy;
        next.width += kWiderBy;
    }
    // Cancel then sits alone where Next would be, after any widening.
    if (view.cancelInNextsPlace) cancel = next;
    // Without the info block the description title takes the tall rectangle, which reaches 3300,
    // just above the buttons at 3540, so a long reason can wrap.
    const Rect description = view.infoShown ? kDescriptionTitle : kReasonTitle;
    for (auto [control, r] : {std::pair{title_, kTitle},
                              {descriptionTitle_, description},
                              {info_, kInfo},
                              {instructions_, kInstructions},
                              {cancel_, cancel},
                              {next_, next}})
        MoveControl(control, r.left, r.top, r.width, r.height);

    SetControlFont(title_, LabelFont(12, true, false));
    // Fonts are set again on each view, so a view can switch the underline on or off.
    SetControlFont(descriptionTitle_, LabelFont(8, true, view.descriptionTitleUnderlined));
    for (HWND control : {info_, instructions_, cancel_, next_})
        SetControlFont(control, LabelFont(8, false, false));
    const int16_t base = setup_.run.languageBase;
    // Only bases 800 to 1200 get the language font, which is laid over the fixed fonts set above.
    if (base >= 800 && base <= 1200 && setup_.languageFont)
        for (HWND control : {title_, descriptionTitle_, info_, instructions_, cancel_, next_})
            setup_.languageFont(control);

    ShowWindow(descriptionTitle_, view.descriptionTitleShown ? SW_SHOW : SW_HIDE);
    ShowWindow(info_, view.infoShown ? SW_SHOW : SW_HIDE);
    ShowWindow(instructions_, view.infoShown ? SW_SHOW : SW_HIDE);
    ShowWindow(next_, view.nextShown ? SW_SHOW : SW_HIDE);
    // With Next hidden, Cancel takes the default button look; TRUE redraws it.
    if (!view.nextShown) SendMessageA(cancel_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // Erases the whole face so that text from the previous view does not linger.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void PatchWindowForm::OnCommand(int id) {
    // Enter gives IDOK even while Next is hidden, so the visibility check stops it from stepping
    // forward.
    if (id == kNextId && IsWindowVisible(next_))
        presenter_.Next();
    else if (id == kCancelId)
        presenter_.Cancel();
}

bool PatchWindowForm::OnQueryUnload() {
    presenter_.Cancel(); // the close box acts as Cancel and never closes the window itself
    return false;
}

LRESULT PatchWindowForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // onFirstActivation runs once: activated_ is never cleared here, so later activations skip
        // it.
        if (LOWORD(wParam) != WA_INACTIVE && !activated_) {
            activated_ = true;
            if (setup_.onFirstActivation) setup_.onFirstActivation();
        }
        break;
    case WM_CTLCOLORSTATIC:
        return FaceColouredStatic(wParam);
    case WM_SETCURSOR:
        // The wait cursor shows only while setup_.install.doingTheInstall is set; otherwise the
        // default cursor handling runs.
        if (setup_.install.doingTheInstall) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return Form::OnMessage(message, wParam, lParam);
}

bool PatchWindowForm::PreTranslate(MSG& msg) {
    // Messages for other windows, progress_ included, pass on untouched.
    if (!IsOpen() || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    // Alt with F11 or F12 arrives as WM_SYSKEYDOWN, and the key is consumed here once the
    // presenter has handled it.
    if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_F12 || msg.wParam == VK_F11)) {
        if (msg.wParam == VK_F12)
            presenter_.AltF12();
        else
            presenter_.AltF11();
        return true;
    }
    return TakeDialogKey(msg);
}

// The presenter's requests.

void PatchWindowForm::FindPreviousInstall() {
    if (setup_.findPreviousInstall) setup_.findPreviousInstall();
}

bool PatchWindowForm::PatchApplied() {
    // With no callback, the patch counts as not applied.
    return setup_.patchApplied && setup_.patchApplied();
}

void PatchWindowForm::ShowNotice(const Report& report) {
    if (setup_.showNotice) setup_.showNotice(report);
}

bool PatchWindowForm::ShowDisclaimer(const DisclaimerView& view) {
    DisclaimerForm form;
    // The disclaimer is modal over this window, and its result goes straight back to the
    // presenter.
    return form.ShowModal(view, hwnd_, setup_.languageFont);
}

void PatchWindowForm::RemoveLog() {
    if (setup_.removeLog) setup_.removeLog();
}

void PatchWindowForm::EndProgram() {
    if (setup_.endProgram) setup_.endProgram();
}

void PatchWindowForm::ShowInformation(const std::string& text) {
    MessageBoxA(hwnd_, text.c_str(), kInformationTitle, MB_OK | MB_ICONINFORMATION);
}

void PatchWindowForm::ShowProgress(const InstallMessageView& view) {
    // During a silent run this window is hidden, so the progress window gets no owner; DoEvents
    // then lets it paint.
    progress_.Show(view, IsWindowVisible(hwnd_) ? hwnd_ : nullptr, setup_.languageFont);
    DoEvents();
}

void PatchWindowForm::CloseProgress() {
    progress_.Unload();
}

void PatchWindowForm::PumpEvents() {
    DoEvents();
}

void PatchWindowForm::Wait(int milliseconds) {
    WaitWithEvents(static_cast<DWORD>(milliseconds));
}

double PatchWindowForm::SecondsNow() {
    // GetTickCount64 counts milliseconds since the system started; for example, 5500 becomes 5.5
    // seconds.
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

void PatchWindowForm::ForceRestorePoint() {
    if (setup_.forceRestorePoint) setup_.forceRestorePoint();
}

void PatchWindowForm::DeleteReturnError() {
    if (setup_.deleteReturnError) setup_.deleteReturnError();
}

void PatchWindowForm::WriteUpgradeReturn() {
    if (setup_.writeUpgradeReturn) setup_.writeUpgradeReturn();
}

} // namespace qvl::win32
