#include "setup/ui/classic_window.h"

#include "setup/startup/text.h"

namespace qvl {

namespace {

bool VerySilent(const RunState& run) {
    return run.silentLevel == SilentLevel::VerySilent;
}

// The classic window's side of a running install: InstallMSG, the Create
// Folder question and notices; no progress steps and no cancelling.
class ClassicRequestView : public InstallRequestView {
  public:
    ClassicRequestView(const ClassicWindowContext& c, ClassicWindowPorts& ports)
        : c_(c), ports_(ports) {}

    bool AskCreateFolder(const std::string& /*folder*/) override {
        return ports_.AskCreateFolder(PresentCreateFolder(c_.message));
    }
    void InstallStarting() override {
        started = ports_.SecondsNow();
        noAnimation = VerySilent(c_.run) || c_.run.skipAnimation;
        if (VerySilent(c_.run)) return;
        ports_.ShowProgress(
            PresentInstallMessage(c_.settings, c_.run.languageBase, noAnimation, c_.message));
        progressShown = true;
    }
    void UpdateProgress() override {}
    void PumpEvents() override { ports_.PumpEvents(); }
    bool CancelRequested() override { return false; }
    void ShowNotice(const Report& report) override { ports_.ShowNotice(report); }

    double started = 0;
    bool noAnimation = true;
    bool progressShown = false;

  private:
    const ClassicWindowContext& c_;
    ClassicWindowPorts& ports_;
};

} // namespace

ClassicLayout ClassicWindow::Activate() {
    if (!activated_) {
        activated_ = true;
        c_.install.iType = c_.run.installType;
    }
    return SetCaptionsandOptions();
}

ClassicLayout ClassicWindow::SetCaptionsandOptions() const {
    return LayoutClassicWindow({c_.settings, c_.run, c_.linkScope,
                                c_.previousInstall.foundProgramName,
                                c_.previousInstall.previousFolder, c_.message, c_.isLeadByte});
}

bool ClassicWindow::UpgradeMode3() const {
    return c_.run.installType == kTypePatch && c_.settings.upgradeFolderMode == 3;
}

bool ClassicWindow::Text1Changed(const std::string& text) {
    const std::string& initial = c_.install.initText1;
    if (UpgradeMode3() || initial.empty() || text == initial) return false;
    if (!text::Trim(c_.settings.msgOnFolderChange).empty())
        ports_.ShowNotice(Report::Notice(c_.settings.msgOnFolderChange));
    if (c_.run.installScope == 2) ports_.ShowNotice(Report::Notice(kNotAdministratorFolderText));
    return true;
}

void ClassicWindow::Cancel() {
    if (c_.install.doingTheInstall) return;
    ports_.RemoveLog();
    ports_.EndProgram();
}

void ClassicWindow::AltF12() {
    ports_.ShowInformation(KeepLogText(c_.settings.name));
    c_.settings.keepLogFile = true;
}

void ClassicWindow::AltF11() {
    ports_.ShowInformation(kRestorePointText);
    ports_.ForceRestorePoint();
}

void ClassicWindow::About() {
    ports_.ShowNotice(Report::Notice(AboutText(c_.install.qvlVersion, c_.message)));
}

InstallNowEnd ClassicWindow::InstallNow(const ClassicChoice& choice) {
    InstallMembers& install = c_.install;
    if (install.doingTheInstall) return InstallNowEnd::Ignored;
    install.doingTheInstall = true;
    ports_.CheckAlreadyInstalled();
    if (!AcceptDisclaimer({c_.settings, c_.run, c_.items, c_.install.initCurrentDir, c_.message,
                           c_.isLeadByte, c_.files},
                          ports_))
        return InstallNowEnd::Ended;

    ClassicRequestView view(c_, ports_);
    const InstallRequest request{choice.text1, choice.boxes, choice.allUsersChecked,
                                 choice.currentUserChecked};
    const InstallRequestEnd end = c_.host.Install(request, view);
    if (end != InstallRequestEnd::Installed) {
        install.doingTheInstall = false;
        if (view.progressShown) ports_.CloseProgress();
        return end == InstallRequestEnd::Stay ? InstallNowEnd::Stay : InstallNowEnd::StartOver;
    }
    if (view.progressShown) {
        const int wait = MinimumDisplayWaitMs(ports_.SecondsNow() - view.started, view.noAnimation);
        if (wait > 0) ports_.Wait(wait);
        ports_.CloseProgress();
    }
    ports_.Installed();
    ports_.EndProgram();
    return InstallNowEnd::Installed;
}

} // namespace qvl
