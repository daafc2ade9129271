#pragma once
// The install as the classic window and the patch window run it: the "Installing"
// message window (InstallMSG) while the host works, kept up a moment when the
// install was quick so that the user sees what happened.

#include <functional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/definition/settings.h"
#include "setup/ui/classic_layout.h"
#include "setup/ui/disclaimer_acceptance.h"
#include "setup/ui/install_dialogs.h"
#include "setup/ui/install_request.h"

namespace qvl {

// What such a window does on the presenter's behalf (the disclaimer's requests too).
class InstallMessagePorts : public DisclaimerPorts {
  public:
    virtual void ShowProgress(const InstallMessageView& view) = 0;
    virtual void CloseProgress() = 0;
    virtual void PumpEvents() = 0;
    // Waits with the window's events running.
    virtual void Wait(int milliseconds) = 0;
    virtual double SecondsNow() = 0;
};

class InstallMessageRequestView : public InstallRequestView {
  public:
    // `askCreateFolder` answers the Create Folder question for a missing folder.
    InstallMessageRequestView(const SetupSettings& settings, const RunState& run,
                              const MessageLookup& message, InstallMessagePorts& ports,
                              std::function<bool(const std::string&)> askCreateFolder)
        : settings_(settings), run_(run), message_(message), ports_(ports),
          askCreateFolder_(std::move(askCreateFolder)) {}

    bool AskCreateFolder(const std::string& folder) override { return askCreateFolder_(folder); }
    void InstallStarting() override;
    void UpdateProgress() override {}
    void PumpEvents() override { ports_.PumpEvents(); }
    bool CancelRequested() override { return false; }
    void ShowNotice(const Report& report) override { ports_.ShowNotice(report); }

    // After the install: the message window stays its minimum time (only when it
    // succeeded), then goes.
    void CloseAfterInstall(bool installed);

  private:
    const SetupSettings& settings_;
    const RunState& run_;
    const MessageLookup& message_;
    InstallMessagePorts& ports_;
    std::function<bool(const std::string&)> askCreateFolder_;
    double started_ = 0;
    bool noAnimation_ = true;
    bool shown_ = false;
};

} // namespace qvl
