// The wizard's pages in turn: the agreement, the install with its progress,
// the finish page, and the way back to the folder page.

#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/wizard_form.h"

#include "setup/ui/wizard_flow.h"

namespace qvl::win32 {

// The page, the agreement lock, the disclaimer, the language and the source folder are gathered
// into one input. DecideNext, given setup_.files, then chooses one of four actions.
void WizardForm::OnNext() {
    NextInput input;
    input.page = page_;
    input.nextLocked = nextLocked_;
    // The disclaimer is passed by address, so it must stay alive in setup_ while DecideNext runs.
    input.disclaimer = &setup_.items.disclaimer;
    input.languageBase = setup_.state.languageBase;
    input.sourceFolder = setup_.install.initCurrentDir;
    const NextDecision decision = DecideNext(input, setup_.files);
    switch (decision.action) {
    case NextDecision::Action::Nothing:
        break;
    case NextDecision::Action::ShowAgreement:
        ShowAgreementPage(decision.agreementText);
        break;
    case NextDecision::Action::EndWithNotice:
        // The notice is shown before the program is ended.
        Notice(decision.notice);
        if (setup_.endProgram) setup_.endProgram();
        break;
    case NextDecision::Action::Install:
        RunInstall();
        break;
    }
}

void WizardForm::ShowAgreementPage(const std::string& text) {
    // page_ is set before Arrange, so Arrange lays out the agreement page. Disagree starts
    // selected, which makes nextLocked_ true.
    page_ = WizardPage::Agreement;
    SetWindowTextA(control(kInfoText), WithCrLf(text).c_str());
    SetChecked(kAgree, false);
    SetChecked(kDisagree, true);
    nextLocked_ = !Checked(kAgree);
    Arrange();
    // The first look only ignores Next until the agreement is accepted; the others show it.
    EnableWindow(buttons_[kNext].Handle(), !(nextLocked_ && style_.disablesLockedNext()));
    // The first look puts the focus on Next; the others put it on Disagree.
    SetFocus(style_.look == WizardLook::Wizard1 ? buttons_[kNext].Handle() : control(kDisagree));
}

InstallRequest WizardForm::MakeRequest() const {
    const SetupSettings& s = setup_.settings;
    InstallRequest request;
    request.folderText = realCaption_;
    // Hidden boxes keep the values the definition gives them.
    request.boxes.programs = s.programsCheckVisible ? Checked(kPrograms) : s.programsCheckValue;
    request.boxes.startMenu = s.startMenuCheckVisible ? Checked(kStartMenu) : s.startMenuCheckValue;
    request.boxes.desktop = s.desktopCheckVisible ? Checked(kDesktop) : s.desktopCheckValue;
    // A box counts only when the link scope names it. For example, with linkScope "ALL" and All
    // users cleared, this gives false; with any other scope it gives true whatever the box shows.
    request.allUsersChecked = setup_.linkScope != "ALL" || Checked(kAllUsers);
    request.currentUserChecked = setup_.linkScope != "USER" || Checked(kCurrentUser);
    return request;
}

// Install blocks until the host is done. Meanwhile the form serves as its view through
// UpdateProgress, PumpEvents and CancelRequested, and installing_ keeps the wait cursor up and
// steers OnCancel. Afterwards, Stay keeps the folder, StartOver resets it to initText1, and
// Installed goes on to the finish page.
void WizardForm::RunInstall() {
    const InstallRequest request = MakeRequest();
    // The page's controls go while the host checks the folder; Cancel takes Next's place.
    for (HWND c : controls_)
        ShowWindow(c, SW_HIDE);
    for (XpButton& b : buttons_)
        ShowWindow(b.Handle(), SW_HIDE);
    // The flag is cleared so a cancel from an earlier run does not carry over.
    cancelRequested_ = false;
    installing_ = true;
    const InstallRequestEnd end = setup_.host.Install(request, *this);
    installing_ = false;
    switch (end) {
    case InstallRequestEnd::Stay:
        ResetObjectsToFirstScreen();
        break;
    case InstallRequestEnd::StartOver:
        SetFolder(setup_.install.initText1);
        ResetObjectsToFirstScreen();
        break;
    case InstallRequestEnd::Installed:
        FinishInstall();
        break;
    }
}

// The host calls this when the install begins. The page becomes Progress here, and the start time
// is recorded for FinishInstall's extra display time. Cancel is enabled only if cancelAllowed
// currently allows it.
void WizardForm::InstallStarting() {
    page_ = WizardPage::Progress;
    installStart_ = GetTickCount();
    sweep_.Reset();
    progress_.SetValue(0);
    progress_.SetText("0%");
    Arrange();
    ShowWindow(buttons_[kCancel].Handle(), SW_SHOW);
    EnableWindow(buttons_[kCancel].Handle(), setup_.cancelAllowed && setup_.cancelAllowed());
    SetFocus(buttons_[kCancel].Handle());
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    UpdateWindow(hwnd_);
}

void WizardForm::UpdateProgress() {
    const int value = sweep_.Advance();
    progress_.SetValue(value);
    progress_.SetText(std::to_string(progress_.Percent()) + "%");
    // Only the bar is repainted at once, so the progress shows while the host's loop keeps the
    // thread busy.
    UpdateWindow(progress_.Handle());
}

void WizardForm::PumpEvents() {
    // Cancel is offered only while the install can stop.
    const bool allowed = setup_.cancelAllowed && setup_.cancelAllowed();
    HWND cancel = buttons_[kCancel].Handle();
    // Once cancel has been requested, Cancel stays disabled. The button is only touched on the
    // progress page and when its state differs from what is allowed.
    if (!cancelRequested_ && page_ == WizardPage::Progress && IsWindowEnabled(cancel) != allowed)
        EnableWindow(cancel, allowed);
    DoEvents();
}

void WizardForm::ShowNotice(const Report& report) {
    if (setup_.showReport) setup_.showReport(report);
}

bool WizardForm::AskCreateFolder(const std::string& folder) {
    return setup_.askCreateFolder && setup_.askCreateFolder(folder);
}

void WizardForm::WaitPumping(int milliseconds) {
    // The signed difference keeps the wait correct when GetTickCount wraps. For example, with
    // until at 100 and the count at 4294967200, the unsigned difference is 196, which is positive
    // as an int. A wait of 0 or less never enters the loop.
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<int>(until - GetTickCount()) > 0) {
        // Each turn waits up to 50 ms for input, then pumps messages. The wait stops early if the
        // form has closed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        DoEvents();
        if (!IsOpen()) return;
    }
}

void WizardForm::FinishInstall() {
    // Animation support is not built in, so the progress bar always stands in for it.
    const bool progressBar = true;
    // The unsigned subtraction comes before the cast, so a tick-count wrap still yields the
    // elapsed time.
    const int elapsed = static_cast<int>(GetTickCount() - installStart_);
    // ExtraDisplayMilliseconds decides how long the progress stays on screen after a fast install.
    const int extra = ExtraDisplayMilliseconds(elapsed, false, progressBar);
    if (extra > 0 && progressBar) UpdateProgress();
    installing_ = true; // the hourglass stays, Cancel does nothing now
    ShowWindow(buttons_[kCancel].Handle(), SW_HIDE);
    WaitPumping(extra);
    installing_ = false;
    ShowWindow(progress_.Handle(), SW_HIDE);
    sweep_.Reset();
    if (setup_.installFinished) setup_.installFinished();
    // The finish page is skipped when noInstallSuccessMessage is set or showSuccessful is off.
    if (setup_.noInstallSuccessMessage || !setup_.settings.showSuccessful) {
        if (setup_.endProgram) setup_.endProgram();
        return;
    }
    ShowFinishPage();
}

void WizardForm::ShowFinishPage() {
    const SetupSettings& s = setup_.settings;
    const FinishTitle title = MakeFinishTitle(captionInput_, setup_.message);
    // The title is still used after this message box.
    if (title.messageLacksPlaceholder) MessageBoxA(hwnd_, "Error!!", "", MB_OK);
    finishTitle_ = title.text;
    finish_ = MakeFinishOptions({setup_.state.languageBase, s.name, s.openProgram, s.openReadme,
                                 s.openProgramChecked, s.openReadmeChecked, s.reboot},
                                setup_.message);
    SetWindowTextA(control(kOpenProgram), finish_.openProgramCaption.c_str());
    SetChecked(kOpenProgram, finish_.openProgramChecked);
    SetChecked(kReadme, finish_.readmeChecked);
    // The box starts cleared, which OnFinish reads as restarting, so a restart happens unless the
    // user ticks the box.
    SetChecked(kReboot, false);
    page_ = WizardPage::Finish;
    Arrange();
    SetFocus(buttons_[kFinish].Handle());
}

void WizardForm::OnFinish() {
    // An option counts only when its control was shown on the finish page.
    const bool openProgram = finish_.openProgramShown && Checked(kOpenProgram);
    const bool openReadme = finish_.readmeShown && Checked(kReadme);
    // The box says "Do not restart now": cleared means restart.
    const bool reboot = finish_.restartShown && !Checked(kReboot);
    if (setup_.onFinish) setup_.onFinish(openProgram, openReadme, reboot);
}

// This is reached from Back and after an install ends with Stay or StartOver. The scale and
// captions are recomputed before Arrange. Next and Cancel are re-enabled because the agreement
// lock or a cancel request may have disabled them.
void WizardForm::ResetObjectsToFirstScreen() {
    installing_ = false;
    cancelRequested_ = false;
    page_ = WizardPage::Folder;
    ComputeScale();
    SetChecked(kAgree, false);
    SetChecked(kDisagree, true);
    nextLocked_ = false;
    EnableWindow(buttons_[kNext].Handle(), TRUE);
    EnableWindow(buttons_[kCancel].Handle(), TRUE);
    sweep_.Reset();
    progress_.SetValue(0);
    ApplyCaptions();
    Arrange();
    SetFocus(buttons_[kNext].Handle());
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

} // namespace qvl::win32
