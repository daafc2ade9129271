#pragma once
// The copy engine's share of the progress bar: 11 steps however many items
// and folders there are. The item checkpoints come first; the steps they
// leave over go to the folders of the first wildcard copy, and whatever is
// still left is taken at the end.

#include <cstdint>

namespace qvl {

inline constexpr int kCopyProgressSteps = 11;

struct ItemProgressPlan {
    int step = 1;                      // distance between checkpoint items
    int count = 0;                     // checkpoints, at most 11
    int spare = 0;                     // steps left for a wildcard copy or the end
    bool IsCheckpoint(int item) const; // item numbered from 1
};
ItemProgressPlan PlanItemProgress(int itemCount);

struct FolderProgressPlan {
    int step = 1;                          // distance between checkpoint folders
    int count = 0;                         // checkpoints, at most the spare steps
    int kept = 0;                          // spare steps not used here, taken at the end
    bool IsCheckpoint(int position) const; // position from 0
};
FolderProgressPlan PlanFolderProgress(int folderCount, int spare);

// Walks the plan as the engine runs and says when a step is due.
class CopyProgress {
  public:
    explicit CopyProgress(int itemCount) : items_(PlanItemProgress(itemCount)) {}

    bool AtItem(int item) const { return items_.IsCheckpoint(item); }

    // A wildcard copy over folderCount folders; only the first one gets the
    // spare steps.
    void BeginFolders(int folderCount);
    bool AtFolder(int position) const { return usingSpare_ && folders_.IsCheckpoint(position); }
    void EndFolders();

    // Steps to take after the last item.
    int StepsAtEnd() const { return kept_ + spare_; }

  private:
    ItemProgressPlan items_;
    FolderProgressPlan folders_;
    int spare_ = items_.spare;
    int kept_ = 0;
    bool usingSpare_ = false;
};

} // namespace qvl
