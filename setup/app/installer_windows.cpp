/*
 * Creates one of two installer windows, the classic window or the wizard, and keeps it alive in a
 * member. Every setup callback is bound to the program, startup data and host held by reference,
 * so these must outlive the windows. The wizard's setup lives in the optional member and is filled
 * field by field. The classic setup is built in one aggregate, in the order ClassicWindowSetup
 * declares its fields. PreTranslate lets the message loop route keys to the classic window only.
 */
#include "setup/app/installer_windows.h"

#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/app/lifecycle_windows.h"
#include "setup/base/command_line.h"
#include "setup/ui/win32/create_folder_form.h"

namespace qvl::win32 {

// Only references are stored here, and nothing is shown until ShowClassic or ShowWizard.
InstallerWindows::InstallerWindows(SetupProgram& program, StartupData& data, SetupInstallHost& host)
    : program_(program), data_(data), host_(host) {}

bool InstallerWindows::AskCreateFolder(HWND owner) {
    CreateFolderForm form;
    // Messages are looked up by number through the program. A language font is passed only for the
    // bases that need one.
    return form.ShowModal(PresentCreateFolder([this](int n) { return program_.Message(n); }), owner,
                          ActiveLanguageFontIfNeeded(program_.state));
}

void InstallerWindows::ShowWizard() {
    SetupProgram& program = program_;
    StartupData& data = data_;
    SetupInstallHost& host = host_;
    // The setup is created only on the first call. A later call reuses the same object and
    // reassigns the fields below.
    if (!wizardSetup_)
        wizardSetup_.emplace(data.settings, program.state, program.install, data.items,
                             program.source.Files(), host,
                             [&program](int n) { return program.Message(n); });
    WizardSetup& setup = *wizardSetup_;
    setup.osMajor = data.platform.osMajor;
    setup.osMinor = data.platform.osMinor;
    setup.linkScope = data.linkScope;
    setup.foundProgramName = program.previousInstall.foundProgramName;
    setup.previousFolder = program.previousInstall.previousFolder;
    setup.ownVersion = program.install.qvlVersion;
    setup.icon = LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC"); // the classic window's icon
    // The success message is suppressed when the command line carries that switch.
    setup.noInstallSuccessMessage = HasSwitch(program.state.commandArgs, "/NOINSTSUCCESSMSG");
    setup.showReport = [&program](const Report& report) { program.Show(report); };
    setup.askCreateFolder = [this](const std::string&) {
        // The active window becomes the owner only while the wizard is open. Otherwise the folder
        // question has no owner.
        return AskCreateFolder(wizard_ && wizard_->IsOpen() ? GetActiveWindow() : nullptr);
    };
    setup.applyLanguageFont = [&state = program.state](HWND control, int points) {
        ApplyLanguageFont(control, points, state.languageBase);
    };
    setup.checkAlreadyInstalled = [&program, &data] {
        CheckAlreadyInstalledOrEnd(program, data.settings);
    };
    setup.unloadSplash = [&data] { data.welcome.Unload(); };
    setup.cancelAllowed = [&host] { return host.CancelAllowed(); };
    // This is left empty on purpose.
    setup.installFinished = [] {}; // the host has closed or removed the log already
    // This turns the wizard's three answers into the success window's FinishingChoices, then ends
    // the program. For example, with reboot 1 and an openProgram set, the restart box counts as
    // shown but openProgramShown is false.
    setup.onFinish = [&program, &data](bool openProgram, bool openReadme, bool reboot) {
        const SetupSettings& settings = data.settings;
        FinishingChoices choices;
        choices.restartBoxShown = settings.reboot == 1;
        // The wizard reports whether to restart, while the choices record the opposite box.
        choices.doNotRestartChecked = !reboot;
        choices.openProgramShown = !settings.openProgram.empty() && settings.reboot != 1;
        choices.openProgramChecked = openProgram;
        choices.readmeShown = !settings.openReadme.empty() && settings.reboot != 1;
        choices.readmeChecked = openReadme;
        FinishAfterInstall(program, settings, data.platform, choices);
        program.CleanupAndExit();
    };
    setup.endProgram = [&program] { program.CleanupAndExit(); };
    host.SetWizardLoaded(true);
    // The address is of a field inside the optional member, which stays in place for the rest of
    // the run.
    host.WatchForceRestorePoint(&setup.forceRestorePoint);
    wizard_ = std::make_unique<WizardForm>(setup);
    // The hook is installed before the wizard shows, so its keys are caught from its first
    // message.
    keyHook_.Install();
    wizard_->Show();
}

void InstallerWindows::ShowClassic() {
    SetupProgram& program = program_;
    StartupData& data = data_;
    SetupInstallHost& host = host_;
    // This resets the flag that ShowWizard sets, so the host knows which window drives the
    // install.
    host.SetWizardLoaded(false);
    ClassicWindowSetup setup{
        data.settings,
        program.state,
        program.install,
        data.items,
        program.previousInstall,
        program.source.Files(),
        data.linkScope,
        [&program](int n) { return program.Message(n); },
        host,
        [&program](const Report& report) { program.Show(report); },
        ActiveLanguageFont(program.state),
        [&data] { data.welcome.Unload(); },
        // Install Now asks before the agreement and before any folder is made.
        [&program, &data] { CheckAlreadyInstalledOrEnd(program, data.settings); },
        [&host] { host.ForceRestorePoint(); },
        // No log is open before the install; a kept one stays where it is.
        [&program] { program.CloseLogAndCleanTemp(); },
        [&program] { program.CleanupAndExit(); },
        [&program, &data] { FinishSuccessfulInstall(program, data.settings, data.platform); },
    };
    classic_ = std::make_unique<ClassicWindowForm>(setup);
    classic_->Show();
}

bool InstallerWindows::PreTranslate(MSG& msg) {
    // Without a classic window, for example in a wizard run, this is false and the loop translates
    // and dispatches as usual.
    return classic_ && classic_->PreTranslate(msg);
}

} // namespace qvl::win32
