/*
 * Wires the patch window to the program, host and return files. WindowSetup builds every callback
 * and marks the wizard as not loaded. Show installs the key hook and shows the window for the
 * message loop. RunSilently runs the window's Next without showing it, then ends the program.
 * PatchAppliedAlready reads the registry with the same 64-bit policy as the install.
 */
#include "setup/app/patch_installer.h"

#include "setup/app/install_run.h"
#include "setup/app/language_font.h"
#include "setup/app/system_calls.h"
#include "setup/base/registry_helpers.h"
#include "setup/base/return_files.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/steps/patch_stage.h"

namespace qvl::win32 {

namespace {

bool PatchAppliedAlready(const SetupSettings& settings, const RunState& state) {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    // The key is the name and version joined with nothing between them, for example "App" and
    // "2.1" give "App2.1".
    return PatchAlreadyApplied(helpers, settings.name + settings.version, state.installScope);
}

} // namespace

PatchInstaller::PatchInstaller(SetupProgram& program, StartupData& data, SetupInstallHost& host)
    : program_(program), data_(data), host_(host) {}

PatchWindowSetup PatchInstaller::WindowSetup() {
    SetupProgram& program = program_;
    StartupData& data = data_;
    SetupInstallHost& host = host_;
    // This is reset on every call, since a patch run never uses the wizard.
    host.SetWizardLoaded(false);
    return PatchWindowSetup{
        data.settings,
        program.state,
        program.install,
        data.items,
        program.previousInstall,
        program.source.Files(),
        [&program](int n) { return program.Message(n); },
        host,
        [&program, &data] { FindPreviousInstallOfProgram(program, data.settings); },
        [&program, &data] { return PatchAppliedAlready(data.settings, program.state); },
        [&program](const Report& report) { program.Show(report); },
        ActiveLanguageFont(program.state),
        [&data] { data.welcome.Unload(); },
        [&host] { host.ForceRestorePoint(); },
        // No log is open before the install.
        [&program] { program.CloseLogAndCleanTemp(); },
        [&program] {
            // This removes the error return file from the return-file temp folder, and a missing
            // file is ignored.
            DeleteFileA((program.TempFolderForReturnFiles() + "\\" + kReturnErrorFile).c_str());
        },
        [&program, &data] { program.WriteUpgradeReturn(data.settings.reboot == 1); },
        [&program] { program.CleanupAndExit(); },
    };
}

void PatchInstaller::Show() {
    // The hook goes in before the window exists. The silent path installs none.
    keyHook_.Install();
    window_ = std::make_unique<PatchWindowForm>(WindowSetup());
    window_->Show();
}

void PatchInstaller::RunSilently() {
    window_ = std::make_unique<PatchWindowForm>(WindowSetup());
    // The window is kept in window_ until CleanupAndExit, so the setup's callbacks stay bound to
    // live objects.
    window_->RunSilently();
    // Next ends the program; a refusal before the install leaves nothing else to do.
    program_.CleanupAndExit();
}

} // namespace qvl::win32
