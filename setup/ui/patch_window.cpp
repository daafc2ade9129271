/*
 * Turns what is known about the patch and the earlier install into the patch window's view, and
 * carries out its buttons. Load runs the previous-install search before reading its result, so
 * PatchWindowOnLoad sees the found program. Next and Cancel share install.doingTheInstall: Next
 * sets it, accepts the disclaimer, installs into the found folder, reports and ends the program,
 * while Cancel does nothing as long as it is set.
 */
#include "setup/ui/patch_window.h"

#include "setup/base/text.h"

namespace qvl {

namespace {

// Only the reason is left, and Cancel.
void NothingToDo(PatchWindowView& view, const std::string& reason) {
    // The reason replaces the title and is shown plain, not underlined.
    view.descriptionTitle = reason;
    view.descriptionTitleShown = true;
    view.descriptionTitleUnderlined = false;
    view.infoShown = false;
    view.nextShown = false;
    view.cancelInNextsPlace = true;
}

} // namespace

PatchWindowView PatchWindowOnLoad(const PatchWindowFacts& facts,
                                  const PatchMessageLookup& message) {
    PatchWindowView view;
    view.caption = facts.displayName;
    view.descriptionTitle = message(60);
    view.cancelCaption = message(11);
    view.nextCaption = message(61) + " ->";
    view.widerButtons = facts.languageBase >= 200 && facts.languageBase <= 700;
    const bool silent = facts.silentLevel != SilentLevel::Interactive;

    // This check comes first, so an applied patch wins even when no program was found.
    if (facts.alreadyApplied) {
        view.endsSilently = silent;
        NothingToDo(view, message(54));
        return view;
    }
    if (facts.foundProgramName.empty()) {
        view.endsSilently = silent;
        NothingToDo(view, message(55));
        return view;
    }
    const std::string text = message(58) + " " + facts.foundProgramName + ".  " +
                             message(facts.hasUninstaller ? 56 : 57);
    // With patch information the found-program text goes to the instructions label; with none, or
    // only blanks, it becomes the info itself and the title is hidden.
    if (!text::Trim(facts.patchInfo).empty()) {
        view.info = facts.patchInfo;
        view.instructions = text;
    } else {
        view.descriptionTitleShown = false;
        view.info = text;
    }
    return view;
}

PatchWindowView PatchWindow::Load() {
    ports_.FindPreviousInstall();
    PatchWindowFacts facts;
    facts.displayName = c_.settings.name + c_.settings.version;
    facts.foundProgramName = c_.previousInstall.foundProgramName;
    facts.alreadyApplied = ports_.PatchApplied();
    facts.hasUninstaller = !c_.settings.uninstallerName.empty();
    facts.patchInfo = c_.settings.patchInfo;
    facts.languageBase = c_.run.languageBase;
    facts.silentLevel = c_.run.silentLevel;
    PatchWindowView view = PatchWindowOnLoad(facts, c_.message);
    // A silent run with nothing to patch ends before the view is shown.
    if (view.endsSilently) ports_.EndProgram();
    return view;
}

void PatchWindow::Cancel() {
    if (c_.install.doingTheInstall) return;
    ports_.RemoveLog();
    ports_.EndProgram();
}

void PatchWindow::AltF12() {
    ports_.ShowInformation(KeepLogText(c_.settings.name));
    // Sets the shared settings, so the log is kept for the rest of the run.
    c_.settings.keepLogFile = true;
}

void PatchWindow::AltF11() {
    ports_.ShowInformation(kRestorePointText);
    ports_.ForceRestorePoint();
}

PatchNextEnd PatchWindow::Next() {
    InstallMembers& install = c_.install;
    if (install.doingTheInstall) return PatchNextEnd::Ignored;
    // Set before the disclaimer, so a second Next during it returns Ignored.
    install.doingTheInstall = true;
    if (!AcceptDisclaimer({c_.settings, c_.run, c_.items, install.initCurrentDir, c_.message,
                           c_.isLeadByte, c_.files},
                          ports_))
        return PatchNextEnd::Ended;

    // A patch installs where the patched program lives; it has no link boxes of its own.
    InstallRequest request;
    request.folderText = c_.previousInstall.previousFolder;
    request.boxes = {c_.settings.desktopCheckValue, c_.settings.startMenuCheckValue,
                     c_.settings.programsCheckValue};
    // The patched program's folder exists; one that vanished since the search is not made anew.
    InstallMessageRequestView view(c_.settings, c_.run, c_.message, ports_,
                                   [](const std::string&) { return false; });
    if (c_.host.Install(request, view) != InstallRequestEnd::Installed) {
        // Cleared so that Next can be pressed again while the window stays.
        install.doingTheInstall = false;
        view.CloseAfterInstall(false);
        return PatchNextEnd::Stay;
    }
    view.CloseAfterInstall(true);
    ports_.DeleteReturnError();

    Report notice = Report::Notice(c_.message(kMessagePatched));
    // A reboot setting of 1 adds the restart message; patchReboot is set only while the notice
    // shows and is cleared right after.
    if (c_.settings.reboot == 1) {
        notice.text += "\r\n" + c_.message(kMessageRestartNeeded);
        install.patchReboot = true; // the notice offers to restart later
    }
    if (c_.run.silentLevel != SilentLevel::Interactive)
        ports_.WriteUpgradeReturn();
    else
        ports_.ShowNotice(notice);
    install.patchReboot = false;
    ports_.EndProgram();
    return PatchNextEnd::Ended;
}

} // namespace qvl
