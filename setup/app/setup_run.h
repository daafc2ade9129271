#pragma once
// One run of the setup program. WinMain creates it and keeps it until the
// program ends: it owns the run's state (the program, what start-up reads)
// and the parts that work on it, and hands each part the pieces it uses.

#include <windows.h>

#include "setup/app/install_host.h"
#include "setup/app/installer_windows.h"
#include "setup/app/patch_installer.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/app/startup_sequence.h"

namespace qvl::win32 {

class SetupRun {
  public:
    SetupRun() = default;
    SetupRun(const SetupRun&) = delete;
    SetupRun& operator=(const SetupRun&) = delete;

    // The first half of start-up; the message loop then carries the splash
    // timers and the windows.
    void Start() { startup_.Start(); }

    // For the message loop: true when a window of the run took the message
    // (then it is neither translated nor dispatched).
    bool PreTranslate(MSG& msg) { return windows_.PreTranslate(msg); }

    // The one way the program ends.
    [[noreturn]] void End() { program_.CleanupAndExit(); }

  private:
    StartupData data_;
    SetupProgram program_{data_.platform};
    // An install that starts over runs the second half of start-up again.
    SetupInstallHost host_{program_, data_, [this] { startup_.ReloadInstaller(); }};
    InstallerWindows windows_{program_, data_, host_};
    PatchInstaller patch_{program_, data_, host_};
    StartupSequence startup_{program_, data_, host_, windows_, patch_};
};

} // namespace qvl::win32
