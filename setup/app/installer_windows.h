#pragma once
// The installer's windows as start-up shows them: the classic window and the
// wizard, wired to the program's host, notices and end. The window shown is
// kept here for the rest of the run.

#include <windows.h>

#include <memory>
#include <optional>

#include "setup/app/install_host.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/classic_window_form.h"
#include "setup/ui/win32/dialog_key_hook.h"
#include "setup/ui/win32/wizard_form.h"

namespace qvl::win32 {

class InstallerWindows {
  public:
    InstallerWindows(SetupProgram& program, StartupData& data, SetupInstallHost& host);

    // GUITYPE CLASSIC: the classic window, shown; the message loop runs it.
    void ShowClassic();
    // GUITYPE WIZARD1 .. WIZARD6: the wizard, shown; the message loop runs it.
    void ShowWizard();

    // For the program's message loop: true when the classic window took the
    // message (then it is neither translated nor dispatched).
    bool PreTranslate(MSG& msg);

  private:
    bool AskCreateFolder(HWND owner);

    SetupProgram& program_;
    StartupData& data_;
    SetupInstallHost& host_;
    std::optional<WizardSetup> wizardSetup_; // the wizard keeps a reference to it
    std::unique_ptr<WizardForm> wizard_;
    std::unique_ptr<ClassicWindowForm> classic_;
    DialogKeyHook keyHook_; // the wizard's keys, whichever loop fetched them
};

} // namespace qvl::win32
