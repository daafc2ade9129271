#include "setup/app/installer_windows.h"

#include "setup/app/install_host.h"
#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/app/lifecycle_windows.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/base/command_line.h"
#include "setup/app/system_calls.h"
#include "setup/ui/win32/classic_window_form.h"
#include "setup/ui/win32/create_folder_form.h"
#include "setup/ui/win32/wizard_form.h"

namespace qvl::win32 {

namespace {

void RemoveLogBeforeEnd() {
    // No log is open before the install; a kept one stays where it is.
    Program().CloseLogAndCleanTemp();
}

bool AskCreateFolder(HWND owner) {
    SetupProgram& program = Program();
    CreateFolderForm form;
    return form.ShowModal(PresentCreateFolder([&program](int n) { return program.Message(n); }),
                          owner, ActiveLanguageFontIfNeeded(program.state));
}

} // namespace

void ShowWizardInstaller() {
    SetupProgram& program = Program();
    StartupData& data = Data();
    SetupInstallHost& host = InstallHostOfProgram();
    static Win32FileSystem files;
    static WizardSetup setup(data.settings, program.state, program.install, data.items, files,
                             host, [&program](int n) { return program.Message(n); });
    setup.osMajor = data.platform.osMajor;
    setup.osMinor = data.platform.osMinor;
    setup.linkScope = data.linkScope;
    setup.foundProgramName = program.previousInstall.foundProgramName;
    setup.previousFolder = program.previousInstall.previousFolder;
    setup.ownVersion = program.install.qvlVersion;
    setup.icon = LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC"); // the classic window's icon
    setup.noInstallSuccessMessage = HasSwitch(program.state.commandArgs, "/NOINSTSUCCESSMSG");
    setup.showReport = [&program](const Report& report) { program.Show(report); };
    setup.askCreateFolder = [](const std::string&) {
        return AskCreateFolder(ActiveWizard() ? GetActiveWindow() : nullptr);
    };
    setup.applyLanguageFont = [&state = program.state](HWND control, int points) {
        ApplyLanguageFont(control, points, state.languageBase);
    };
    setup.unloadSplash = [&data] { data.welcome.Unload(); };
    setup.cancelAllowed = [&host] { return host.CancelAllowed(); };
    setup.installFinished = [] {}; // the host has closed or removed the log already
    setup.onFinish = [&program, &data](bool openProgram, bool openReadme, bool reboot) {
        const SetupSettings& settings = data.settings;
        FinishingChoices choices;
        choices.restartBoxShown = settings.reboot == 1;
        choices.doNotRestartChecked = !reboot;
        choices.openProgramShown = !settings.openProgram.empty() && settings.reboot != 1;
        choices.openProgramChecked = openProgram;
        choices.readmeShown = !settings.openReadme.empty() && settings.reboot != 1;
        choices.readmeChecked = openReadme;
        FinishAfterInstall(choices);
        program.CleanupAndExit();
    };
    setup.endProgram = [&program] { program.CleanupAndExit(); };
    host.SetWizardLoaded(true);
    host.WatchForceRestorePoint(&setup.forceRestorePoint);
    ShowWizard(setup);
}

void ShowClassicInstaller() {
    SetupProgram& program = Program();
    StartupData& data = Data();
    SetupInstallHost& host = InstallHostOfProgram();
    host.SetWizardLoaded(false);
    ClassicWindowSetup setup{
        data.settings,
        program.state,
        program.install,
        data.items,
        program.previousInstall,
        data.linkScope,
        [&program](int n) { return program.Message(n); },
        host,
        [&program](const Report& report) { program.Show(report); },
        ActiveLanguageFont(program.state),
        [&data] { data.welcome.Unload(); },
        {}, // the already-installed test comes with the upgrade steps
        [&host] { host.ForceRestorePoint(); },
        RemoveLogBeforeEnd,
        [&program] { program.CleanupAndExit(); },
        FinishSuccessfulInstall,
    };
    ShowClassicWindow(setup);
}

} // namespace qvl::win32
