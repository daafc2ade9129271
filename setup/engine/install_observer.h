#pragma once
// How the window (or the silent driver) watching an install sees it: progress
// steps, the chance to handle waiting window events, a cancel request and the
// notices that the install shows while it runs.

#include "setup/base/report.h"

namespace qvl {

class InstallObserver {
  public:
    virtual ~InstallObserver() = default;

    // One step of the wizard's progress bar; called only while progress is
    // shown.
    virtual void UpdateProgress() = 0;
    // Lets waiting window events run once (repaint, a click on Cancel).
    virtual void PumpEvents() = 0;
    // True once the user asked to cancel. The install reads it between stages
    // while cancelling is allowed (context.flags.cancelAllowed); the window
    // drops a click made while it is not, as if it had not happened.
    virtual bool CancelRequested() = 0;
    // A notice the install shows and goes on after: modal in a window; at the
    // very silent level its return text, when it has one, goes to the
    // return-error file instead.
    virtual void ShowNotice(const Report& report) = 0;
    // Asked at SilentLevel 0 only: may the running programs that block this upgrade (or
    // patch, when patch is set) be ended? A window shows its yes/no question; an observer
    // without one lets them be ended.
    virtual bool AskEndRunningPrograms(bool patch) {
        (void)patch;
        return true;
    }
};

} // namespace qvl
