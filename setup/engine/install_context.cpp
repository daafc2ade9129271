/*
 * Advances the observer's progress bar only while progress is shown.
 */
#include "setup/engine/install_context.h"

#include "setup/engine/install_observer.h"

namespace qvl {

void InstallContext::TakeProgressStep() {
    if (flags.progressShown) observer.UpdateProgress();
}

} // namespace qvl
