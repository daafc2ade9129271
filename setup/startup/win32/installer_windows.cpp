#include "setup/startup/win32/installer_windows.h"

#include "setup/startup/win32/install_host.h"
#include "setup/startup/win32/language_font.h"
#include "setup/startup/win32/setup_program.h"
#include "setup/startup/win32/startup_data.h"
#include "setup/ui/win32/classic_window_form.h"

namespace qvl::win32 {

namespace {

void RemoveLogBeforeEnd() {
    // No log is open before the install; a kept one stays where it is.
    Program().CloseLogAndCleanTemp();
}

} // namespace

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
        [](HWND control) { ApplyLanguageFont(control, 0); },
        [&data] { data.welcome.Unload(); },
        {}, // the already-installed test comes with the upgrade steps
        [&host] { host.ForceRestorePoint(); },
        RemoveLogBeforeEnd,
        [&program] { program.CleanupAndExit(); },
        {}, // the success window comes with the finishing steps
    };
    ShowClassicWindow(setup);
}

} // namespace qvl::win32
