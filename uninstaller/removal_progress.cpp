/*
 * Turns steps done out of steps expected into a percentage that never falls; Finish forces 100.
 */
#include "uninstaller/removal_progress.h"

#include <algorithm>

namespace qvl::uninstaller {

void RemovalProgress::Expect(std::size_t steps) {
    total_ += steps;
    Update();
}

void RemovalProgress::Step() {
    if (done_ < total_) ++done_;
    Update();
}

void RemovalProgress::Finish() {
    done_ = total_;
    percent_ = kFull;
}

void RemovalProgress::Update() {
    if (total_ == 0) return;
    // 3 of 8 steps gives 37; if Expect then adds 8 more, 3 of 16 gives 18, and max keeps 37.
    const int share = static_cast<int>(done_ * kFull / total_);
    percent_ = std::max(percent_, share);
}

} // namespace qvl::uninstaller
