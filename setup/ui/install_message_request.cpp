/*
 * Shows the Installing window when the install starts and closes it afterwards, keeping it up
 * after a quick success. InstallStarting must run first, because it sets the start time, the
 * animation flag and shown_, all of which CloseAfterInstall reads.
 */
#include "setup/ui/install_message_request.h"

namespace qvl {

void InstallMessageRequestView::InstallStarting() {
    started_ = ports_.SecondsNow();
    const bool verySilent = run_.silentLevel == SilentLevel::VerySilent;
    noAnimation_ = verySilent || run_.skipAnimation;
    if (verySilent) return;
    ports_.ShowProgress(
        PresentInstallMessage(settings_, run_.languageBase, noAnimation_, message_));
    shown_ = true;
}

void InstallMessageRequestView::CloseAfterInstall(bool installed) {
    if (!shown_) return;
    if (installed) {
        const int wait = MinimumDisplayWaitMs(ports_.SecondsNow() - started_, noAnimation_);
        if (wait > 0) ports_.Wait(wait);
    }
    ports_.CloseProgress();
    shown_ = false;
}

} // namespace qvl
