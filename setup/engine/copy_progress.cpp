/*
 * Splits the copy engine's progress steps between item checkpoints and the folder checkpoints of
 * one wildcard copy. CopyProgress hands the item plan's spare steps to a single
 * BeginFolders/EndFolders pair, then adds what was left unused to StepsAtEnd.
 */
#include "setup/engine/copy_progress.h"

namespace qvl {

bool ItemProgressPlan::IsCheckpoint(int item) const {
    // Example: step 2 and count 3 give checkpoints at items 1, 3 and 5 only.
    return item >= 1 && (item - 1) % step == 0 && (item - 1) / step < count;
}

ItemProgressPlan PlanItemProgress(int itemCount) {
    ItemProgressPlan plan;
    // Example: 25 items give step 2 and 13 checkpoints, capped at 11, so spare 0. 5 items give
    // step 1, count 5 and spare 6.
    plan.step = itemCount < kCopyProgressSteps ? 1 : itemCount / kCopyProgressSteps;
    int checkpoints = itemCount <= 0 ? 0 : (itemCount - 1) / plan.step + 1;
    plan.count = checkpoints < kCopyProgressSteps ? checkpoints : kCopyProgressSteps;
    plan.spare = kCopyProgressSteps - plan.count;
    return plan;
}

bool FolderProgressPlan::IsCheckpoint(int position) const {
    return position >= 0 && position % step == 0 && position / step < count;
}

FolderProgressPlan PlanFolderProgress(int folderCount, int spare) {
    FolderProgressPlan plan;
    if (spare <= 0 || folderCount <= 0) {
        plan.kept = spare > 0 ? spare : 0;
        return plan;
    }
    // Example: 10 folders with 6 spare steps give step 1 and 10 checkpoints, capped at 6, so kept
    // 0. 3 folders give count 3 and kept 3.
    plan.step = folderCount - 1 >= spare ? (folderCount - 1) / spare : 1;
    int checkpoints = (folderCount - 1) / plan.step + 1;
    plan.count = checkpoints < spare ? checkpoints : spare;
    plan.kept = spare - plan.count;
    return plan;
}

void CopyProgress::BeginFolders(int folderCount) {
    usingSpare_ = spare_ > 0;
    if (usingSpare_) folders_ = PlanFolderProgress(folderCount, spare_);
}

void CopyProgress::EndFolders() {
    if (!usingSpare_) return;
    kept_ += folders_.kept;
    // Zeroing spare_ means a later wildcard copy gets no folder steps. The unused part now lives
    // in kept_.
    spare_ = 0;
    usingSpare_ = false;
}

} // namespace qvl
