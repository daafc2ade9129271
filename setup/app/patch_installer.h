#pragma once
// The patch window as start-up shows it (TYPE Patch), wired to the program's
// host, notices, return files and end. The window is kept here for the rest
// of the run.

#include <memory>

#include "setup/app/install_host.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/ui/win32/dialog_key_hook.h"
#include "setup/ui/win32/patch_window_form.h"

namespace qvl::win32 {

class PatchInstaller {
  public:
    PatchInstaller(SetupProgram& program, StartupData& data, SetupInstallHost& host);

    // SilentLevel 0: the patch window, shown; the message loop runs it.
    void Show();

    // The silent levels: the patch window's Next, without the window. Ends the program.
    [[noreturn]] void RunSilently();

  private:
    PatchWindowSetup WindowSetup();

    SetupProgram& program_;
    StartupData& data_;
    SetupInstallHost& host_;
    std::unique_ptr<PatchWindowForm> window_;
    DialogKeyHook keyHook_; // the window's keys, whichever loop fetched them
};

} // namespace qvl::win32
