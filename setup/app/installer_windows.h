#pragma once
// The installer's windows as start-up shows them: the classic window and the
// wizard, wired to the program's host, notices and end.

#include <windows.h>

#include <optional>

#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/wizard_setup.h"
#include "setup/app/install_host.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"

namespace qvl::win32 {

class InstallerWindows {
  public:
    InstallerWindows(SetupProgram& program, StartupData& data, SetupInstallHost& host);

    // GUITYPE CLASSIC: the classic window, shown; the message loop runs it.
    void ShowClassic();
    // GUITYPE WIZARD1 .. WIZARD6: the wizard, shown; the message loop runs it.
    void ShowWizard();

  private:
    bool AskCreateFolder(HWND owner);

    SetupProgram& program_;
    StartupData& data_;
    SetupInstallHost& host_;
    Win32FileSystem files_;                  // the wizard reads the disclaimer file through it
    std::optional<WizardSetup> wizardSetup_; // the wizard keeps a reference to it
};

} // namespace qvl::win32
