/*
 * Turns the classic window's events into decisions, reading and updating the shared context and
 * asking the ports to show notices or end the program. Activate copies the run's install type once
 * and then lays out. InstallNow runs the disclaimer, hands the choice to the install host, and
 * tells the form whether to stay, reset or finish. The doingTheInstall flag keeps a repeated
 * Install Now or a Cancel from acting while an install runs.
 */
#include "setup/ui/classic_window.h"

#include "setup/base/text.h"

namespace qvl {

ClassicLayout ClassicWindow::Activate() {
    // Only the first activation copies the install type, so a later activation does not overwrite
    // iType.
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
    // No Restore Defaults in upgrade mode 3, without a proposed folder, or when the text is back
    // at the proposal; no notice is shown then.
    if (UpgradeMode3() || initial.empty() || text == initial) return false;
    if (!text::Trim(c_.settings.msgOnFolderChange).empty())
        ports_.ShowNotice(Report::Notice(c_.settings.msgOnFolderChange));
    if (c_.run.installScope == 2) ports_.ShowNotice(Report::Notice(kNotAdministratorFolderText));
    return true;
}

void ClassicWindow::Cancel() {
    // A Cancel while installing does nothing; otherwise the log is removed before the program
    // ends.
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
    // Set before any dialog, so a second click meanwhile returns Ignored.
    install.doingTheInstall = true;
    ports_.CheckAlreadyInstalled();
    // A declined or missing disclaimer has already ended the program through the ports; Ended is
    // only reached in tests.
    if (!AcceptDisclaimer({c_.settings, c_.run, c_.items, c_.install.initCurrentDir, c_.message,
                           c_.isLeadByte, c_.files},
                          ports_))
        return InstallNowEnd::Ended;

    InstallMessageRequestView view(
        c_.settings, c_.run, c_.message, ports_, [this](const std::string&) {
            return ports_.AskCreateFolder(PresentCreateFolder(c_.message));
        });
    const InstallRequest request{choice.text1, choice.boxes, choice.allUsersChecked,
                                 choice.currentUserChecked};
    const InstallRequestEnd end = c_.host.Install(request, view);
    // Any result but Installed clears the flag so Install Now works again; StartOver makes the
    // form reset to the new proposal.
    if (end != InstallRequestEnd::Installed) {
        install.doingTheInstall = false;
        view.CloseAfterInstall(false);
        return end == InstallRequestEnd::Stay ? InstallNowEnd::Stay : InstallNowEnd::StartOver;
    }
    view.CloseAfterInstall(true);
    ports_.Installed();
    ports_.EndProgram();
    return InstallNowEnd::Installed;
}

} // namespace qvl
