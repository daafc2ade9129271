#pragma once
// Start-up in two halves: the Load event of the welcome form (command line,
// definition file, settings, language, splash) and the Load event of the
// classic window's state, then the choice of window.

#include "setup/app/install_host.h"
#include "setup/app/installer_windows.h"
#include "setup/app/patch_installer.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/ui/window_decision.h"

namespace qvl::win32 {

class StartupSequence {
  public:
    // The windows and the host are where start-up ends: the window it
    // chooses, or the silent driver in its place.
    StartupSequence(SetupProgram& program, StartupData& data, SetupInstallHost& host,
                    InstallerWindows& windows, PatchInstaller& patch);

    // Runs the first half; the message loop then carries the splash timers.
    void Start();

    // Runs the second half of start-up again (the installer's state is loaded
    // anew), after an install that must start over with another folder.
    void ReloadInstaller();

  private:
    void FirstHalf();
    void HandOverAfterSplash();
    void DecideAndShowWindow(DecisionVariant variant);
    void CarryOut(WindowChoice choice);

    SetupProgram& program_;
    StartupData& data_;
    SetupInstallHost& host_;
    InstallerWindows& windows_;
    PatchInstaller& patch_;
};

} // namespace qvl::win32
