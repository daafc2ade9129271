#include "setup/app/patch_installer.h"

#include "setup/platform/win32/win32_registry.h"
#include "setup/base/registry_helpers.h"
#include "setup/base/return_files.h"
#include "setup/app/install_host.h"
#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/app/system_calls.h"
#include "setup/steps/patch_stage.h"
#include "setup/ui/win32/patch_window_form.h"

namespace qvl::win32 {

namespace {

bool PatchAppliedAlready() {
    const SetupSettings& settings = Data().settings;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    return PatchAlreadyApplied(helpers, settings.name + settings.version,
                               Program().state.installScope);
}

PatchWindowSetup PatchSetupOfProgram() {
    SetupProgram& program = Program();
    StartupData& data = Data();
    SetupInstallHost& host = InstallHostOfProgram();
    host.SetWizardLoaded(false);
    return PatchWindowSetup{
        data.settings,
        program.state,
        program.install,
        data.items,
        program.previousInstall,
        [&program](int n) { return program.Message(n); },
        host,
        [] { FindPreviousInstallOfProgram(); },
        PatchAppliedAlready,
        [&program](const Report& report) { program.Show(report); },
        ActiveLanguageFont(program.state),
        [&data] { data.welcome.Unload(); },
        [&host] { host.ForceRestorePoint(); },
        // No log is open before the install.
        [&program] { program.CloseLogAndCleanTemp(); },
        [&program] {
            DeleteFileA((program.TempFolderForReturnFiles() + "\\" + kReturnErrorFile).c_str());
        },
        [&program, &data] { program.WriteUpgradeReturn(data.settings.reboot == 1); },
        [&program] { program.CleanupAndExit(); },
    };
}

} // namespace

void ShowPatchInstaller() {
    ShowPatchWindow(PatchSetupOfProgram());
}

void RunPatchInstallerSilently() {
    RunPatchWindowSilently(PatchSetupOfProgram());
    // Next ends the program; a refusal before the install leaves nothing else to do.
    Program().CleanupAndExit();
}

} // namespace qvl::win32
