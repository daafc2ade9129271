#include "setup/app/silent_driver.h"

#include <windows.h>

#include "setup/app/install_run.h"
#include "setup/app/lifecycle_windows.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_window_events.h"
#include "setup/ui/disclaimer_source.h"

namespace qvl::win32 {

namespace {

// No window: every folder is accepted, notices go the program's way.
class SilentView final : public InstallRequestView {
  public:
    explicit SilentView(SetupProgram& program) : program_(program) {}
    bool AskCreateFolder(const std::string&) override { return true; }
    void InstallStarting() override {}
    void UpdateProgress() override {}
    void PumpEvents() override { PumpWindowEvents(); }
    bool CancelRequested() override { return false; }
    void ShowNotice(const Report& report) override { program_.Show(report); }

  private:
    SetupProgram& program_;
};

} // namespace

void RunSilently(SetupProgram& program, const StartupData& data, SetupInstallHost& host,
                 PatchInstaller& patch) {
    if (program.state.installType == kTypePatch && program.state.declaredType == kTypePatch)
        patch.RunSilently(); // the patch window's Next, never shown
    // As the window it stands in for: refused before the agreement and before any folder is made.
    CheckAlreadyInstalledOrEnd(program, data.settings);
    // The agreement counts as accepted, but a disclaimer file that is named
    // and missing still stops the install.
    FileSystem& files = program.source.Files();
    const DisclaimerSource disclaimer = FindDisclaimer(
        data.items.disclaimer, program.state.languageBase, program.install.initCurrentDir, files);
    if (disclaimer.kind == DisclaimerSource::Kind::MissingFile)
        program.Follow(Outcome::Ending(Report::Notice(kDisclaimerFileMissingText)));
    SilentView view(program);
    const InstallRequestEnd end =
        host.Install(DefaultInstallRequest(program.install, data.settings), view);
    // The program that started a silent upgrade learns from this file that it took place.
    if (end == InstallRequestEnd::Installed && program.state.installType == kTypePatch)
        program.WriteUpgradeReturn(data.settings.reboot == 1);
    // The product's program, or the success window when a restart is needed.
    if (end == InstallRequestEnd::Installed)
        FinishSuccessfulInstall(program, data.settings, data.platform);
    program.CleanupAndExit();
}

} // namespace qvl::win32
