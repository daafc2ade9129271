#pragma once
// The composition root's side of "Install Now": it turns the window's request
// into an installation folder, runs the install and handles how it ended.

#include <functional>

#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/engine/install_context.h"
#include "setup/ui/install_folder.h"
#include "setup/ui/install_request.h"

namespace qvl::win32 {

class SetupInstallHost final : public InstallHost {
  public:
    // reloadInstaller: the second half of start-up again, for an install
    // that must start over with another folder.
    SetupInstallHost(SetupProgram& program, StartupData& data,
                     std::function<void()> reloadInstaller);

    InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) override;

    // The wizard is loaded: the pipeline may show its progress.
    void SetWizardLoaded(bool loaded) { wizardLoaded_ = loaded; }
    // Alt+F11 in a window: a restore point is made even where it would be skipped.
    void ForceRestorePoint() { forceRestorePoint_ = true; }
    // A window that keeps its own Alt+F11 flag.
    void WatchForceRestorePoint(const bool* flag) { forceRestorePointFlag_ = flag; }
    // True while an install runs and may be cancelled.
    bool CancelAllowed() const;

  private:
    SetupProgram& program_;
    StartupData& data_;
    std::function<void()> reloadInstaller_;
    bool wizardLoaded_ = false;
    bool forceRestorePoint_ = false;
    const bool* forceRestorePointFlag_ = nullptr;
    const InstallFlags* runningFlags_ = nullptr;
};

// The window's request as the silent driver makes it: the folder the window
// shows first and the link boxes' defaults.
InstallRequest DefaultInstallRequest(const InstallMembers& install, const SetupSettings& settings);

// Whether this run is an upgrade, and what its folder depends on.
UpgradeFolderFacts UpgradeFolderFactsOf(const SetupProgram& program, const SetupSettings& settings);

// Puts the folder the window shows first (and the silent driver takes) into
// install.initText1: the proposal, /DIR=, or what an upgrade's folder mode
// keeps. Start-up calls it after Install Load and again once it knows
// whether the run is an upgrade.
void OfferInstallFolder(SetupProgram& program, const StartupData& data);

} // namespace qvl::win32
