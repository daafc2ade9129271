/*
 * Bounces a progress value between 0 and 100 in steps of 5.
 */
#include "setup/ui/progress_sweep.h"

namespace qvl {

int ProgressSweep::Advance() {
    value_ += step_;
    if (value_ >= kMax) {
        value_ = kMax;
        step_ = -kStep;
    } else if (value_ <= 0) {
        value_ = 0;
        step_ = kStep;
    }
    return value_;
}

} // namespace qvl
