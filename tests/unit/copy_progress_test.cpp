/*
 * Checks how copy progress spreads a fixed budget of kCopyProgressSteps over items and over the
 * folders of wildcard items. PlanItemProgress chooses which 1-based items report a step and how
 * many steps are left spare. PlanFolderProgress spends those spare steps on one item's folders and
 * says how many are kept. CopyProgress combines both, and the engine must call it in this order:
 * AtItem for each item; BeginFolders, AtFolder for each folder and EndFolders around a wildcard
 * item; and StepsAtEnd last. Every such walk must add up to the same total.
 */
#include "setup/engine/copy_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvl {
namespace {

// Collects the 1-based item numbers for which the plan reports a step.
std::vector<int> ItemCheckpoints(int itemCount) {
    ItemProgressPlan plan = PlanItemProgress(itemCount);
    std::vector<int> checkpoints;
    for (int item = 1; item <= itemCount; ++item)
        if (plan.IsCheckpoint(item)) checkpoints.push_back(item);
    return checkpoints;
}

TEST(CopyProgress, ItemCheckpoints) {
    struct Row {
        int items;
        std::vector<int> checkpoints;
        int spare;
    };
    // With up to eleven items every item is a checkpoint and spare is eleven minus the count. With
    // more items the first eleven checkpoints are spaced evenly: 21 items still step at 1 to 11,
    // 22 items step every 2nd item, and 121 items step every 11th (1, 12, ..., 111).
    const std::vector<Row> rows = {
        {0, {}, 11},
        {1, {1}, 10},
        {5, {1, 2, 3, 4, 5}, 6},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
        {21, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0},
        {22, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}, 0},
        {25, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}, 0},
        {121, {1, 12, 23, 34, 45, 56, 67, 78, 89, 100, 111}, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ItemCheckpoints(row.items), row.checkpoints) << row.items << " items";
        EXPECT_EQ(PlanItemProgress(row.items).spare, row.spare) << row.items << " items";
    }
}

TEST(CopyProgress, FolderCheckpoints) {
    struct Row {
        int folders, spare;
        std::vector<int> checkpoints;
        int kept;
    };
    // When there are no more folders than spare steps, every folder index steps and the rest is
    // kept: 3 folders with 10 spare give 0, 1, 2 and keep 7. With more folders the steps spread
    // out, for example every 19th index for 100 folders and 5 spare. Zero spare steps give no
    // checkpoints.
    const std::vector<Row> rows = {
        {1, 10, {0}, 9},
        {3, 10, {0, 1, 2}, 7},
        {11, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
        {100, 5, {0, 19, 38, 57, 76}, 0},
        {400, 10, {0, 39, 78, 117, 156, 195, 234, 273, 312, 351}, 0},
        {4, 0, {}, 0},
    };
    for (const Row& row : rows) {
        FolderProgressPlan plan = PlanFolderProgress(row.folders, row.spare);
        std::vector<int> checkpoints;
        for (int j = 0; j < row.folders; ++j)
            if (plan.IsCheckpoint(j)) checkpoints.push_back(j);
        EXPECT_EQ(checkpoints, row.checkpoints) << row.folders << " folders, " << row.spare;
        EXPECT_EQ(plan.kept, row.kept) << row.folders << " folders, " << row.spare;
    }
}

// The engine's walk: items, the folders of each wildcard item, the end.
struct Walk {
    int items;
    std::vector<int> wildcardFolders; // per item; 0 for a plain item
};

// Replays the engine's call order against CopyProgress and sums the steps each call returns, then
// adds what StepsAtEnd reports.
int StepsTaken(const Walk& walk) {
    CopyProgress progress(walk.items);
    int steps = 0;
    for (int item = 1; item <= walk.items; ++item) {
        steps += progress.AtItem(item);
        // wildcardFolders needs one entry per item; items are 1-based, so item n reads index n-1.
        int folders = walk.wildcardFolders[static_cast<size_t>(item - 1)];
        if (folders == 0) continue;
        progress.BeginFolders(folders);
        for (int j = 0; j < folders; ++j)
            steps += progress.AtFolder(j);
        progress.EndFolders();
    }
    return steps + progress.StepsAtEnd();
}

TEST(CopyProgress, ACompleteRunTakesElevenSteps) {
    const std::vector<Walk> walks = {
        {0, {}},
        {1, {0}},
        {1, {400}},
        {1, {1}},
        {3, {0, 5, 0}},
        {3, {0, 5, 500}}, // only the first wildcard item gets the spare steps
        {11, std::vector<int>(11, 3)},
        {30, std::vector<int>(30, 0)},
        {500, std::vector<int>(500, 2)},
    };
    for (const Walk& walk : walks)
        EXPECT_EQ(StepsTaken(walk), kCopyProgressSteps) << walk.items << " items";
}

TEST(CopyProgress, OnlyTheFirstWildcardItemStepsThroughItsFolders) {
    // Two items leave 9 of the 11 steps spare. Nine folders use all of them, so the second
    // wildcard item and the end get nothing.
    CopyProgress progress(2);
    progress.BeginFolders(9);
    int first = 0;
    for (int j = 0; j < 9; ++j)
        first += progress.AtFolder(j);
    progress.EndFolders();
    progress.BeginFolders(9);
    int second = 0;
    for (int j = 0; j < 9; ++j)
        second += progress.AtFolder(j);
    progress.EndFolders();
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(progress.StepsAtEnd(), 0);
}

} // namespace
} // namespace qvl
