#pragma once
// The composition root's side of "Install Now": it turns the window's request
// into an installation folder, runs the install and handles how it ended.

#include "setup/ui/install_request.h"

namespace qvl::win32 {

class SetupInstallHost final : public InstallHost {
  public:
    InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) override;

    // The wizard is loaded: the pipeline may show its progress.
    void SetWizardLoaded(bool loaded) { wizardLoaded_ = loaded; }
    // Alt+F11 in a window: a restore point is made even where it would be skipped.
    void ForceRestorePoint() { forceRestorePoint_ = true; }

  private:
    bool wizardLoaded_ = false;
    bool forceRestorePoint_ = false;
};

SetupInstallHost& InstallHostOfProgram();

// The window's request as the silent driver makes it: the proposed folder
// and the link boxes' defaults.
InstallRequest DefaultInstallRequest();

} // namespace qvl::win32
