/*
 * Checks FolderMaker, which makes every missing level of a folder path through a FileSystem and,
 * unless told not to, records the levels it made in a CreatedFolderList. Each fixture runs it
 * against a memory disk behind a fault-injecting decorator whose call log shows the order of
 * CreateFolder attempts: first a probe that walks up from the full path until one creation
 * succeeds or the drive is reached, then the remaining levels downward. Whether a failure is
 * reported depends on an item value and a mode, as IsStrictFolderCreation decides, and the report
 * is read back through FolderCreateFailed.
 */
#include "setup/base/folder_maker.h"

#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FaultInjectingFileSystem;
using fakes::MemoryFileSystem;
using Folders = std::vector<std::string>;

// Modes: 0 lets the item decide, 1 ignores failures. Items: 1 is strict, 0 lenient.
constexpr int16_t kFollowItem = 0;
constexpr int16_t kIgnoreErrors = 1;
constexpr int32_t kStrictItem = 1;
constexpr int32_t kLenientItem = 0;

class FolderMakerTest : public ::testing::Test {
  protected:
    MemoryFileSystem disk;
    FaultInjectingFileSystem fs{disk};
    CreatedFolderList created;
    FolderMaker maker{fs, created};
};

TEST_F(FolderMakerTest, CreatesTheMissingLevelsAndRecordsThemParentFirst) {
    disk.AddFolder("C:\\A");
    maker.MakeFolderPath("C:\\A\\B\\C", kStrictItem, kFollowItem, false);

    EXPECT_FALSE(maker.FolderCreateFailed().failed);
    EXPECT_TRUE(disk.IsFolder("C:\\A\\B\\C"));
    EXPECT_EQ(created.Entries(), (Folders{"C:\\A\\B", "C:\\A\\B\\C"}));
}

// The probe that finds the first missing level is that level, made once:
// nothing is removed, and no level is asked for twice.
TEST_F(FolderMakerTest, TheProbeIsTheFirstLevelMade) {
    disk.AddFolder("C:\\A");
    maker.MakeFolderPath("C:\\A\\B\\C", kStrictItem, kFollowItem, false);

    EXPECT_FALSE(maker.FolderCreateFailed().failed);
    EXPECT_TRUE(disk.IsFolder("C:\\A\\B\\C"));
    EXPECT_EQ(created.Entries(), (Folders{"C:\\A\\B", "C:\\A\\B\\C"}));
    // The full path fails while B is missing, B is made, then C is made once.
    std::vector<std::string> calls;
    for (const auto& call : fs.Calls())
        calls.push_back(call.op + " " + call.path);
    EXPECT_EQ(calls, (Folders{"CreateFolder C:\\A\\B\\C", "CreateFolder C:\\A\\B",
                              "CreateFolder C:\\A\\B\\C"}));
}

TEST_F(FolderMakerTest, AnExistingFolderCreatesAndRecordsNothing) {
    disk.AddFolder("C:\\A\\B");
    for (int16_t mode : {kFollowItem, kIgnoreErrors}) {
        maker.MakeFolderPath("C:\\A\\B", kStrictItem, mode, false);
        EXPECT_FALSE(maker.FolderCreateFailed().failed);
    }
    EXPECT_TRUE(created.Entries().empty());
    // Only the probe ran, and it found every level present.
    std::vector<std::string> creations;
    for (const auto& call : fs.Calls())
        if (call.op == "CreateFolder") creations.push_back(call.path);
    // Six attempts: two calls, each probing C:\\A\\B, C:\\A and C:, which all already exist.
    EXPECT_EQ(creations, (Folders{"C:\\A\\B", "C:\\A", "C:", "C:\\A\\B", "C:\\A", "C:"}));
}

// Entries stay sorted without regard to case, and "Zeta\\Inner" matches the existing
// "zeta\\inner", so only "deep" is added, in the case it was given.
TEST_F(FolderMakerTest, TheListStaysSortedIgnoringCaseAcrossCalls) {
    disk.AddFolder("C:\\Prog");
    maker.MakeFolderPath("C:\\Prog\\zeta\\inner", kStrictItem, kFollowItem, false);
    maker.MakeFolderPath("C:\\Prog\\Alpha", kLenientItem, kIgnoreErrors, false);
    maker.MakeFolderPath("C:\\Prog\\beta\\x\\y", kLenientItem, kFollowItem, false);
    maker.MakeFolderPath("C:\\Prog\\Zeta\\Inner\\deep", kStrictItem, kFollowItem, false);

    EXPECT_EQ(created.Entries(), (Folders{"C:\\Prog\\Alpha", "C:\\Prog\\beta", "C:\\Prog\\beta\\x",
                                          "C:\\Prog\\beta\\x\\y", "C:\\Prog\\zeta",
                                          "C:\\Prog\\zeta\\inner", "C:\\Prog\\Zeta\\Inner\\deep"}));
    // Removing from the end takes every folder before the one holding it.
    for (auto it = created.Entries().rbegin(); it != created.Entries().rend(); ++it)
        EXPECT_EQ(fs.RemoveFolder(*it), 0u) << *it;
    // deep and inner are removed before zeta, so zeta is empty when its turn comes.
    EXPECT_FALSE(disk.IsFolder("C:\\Prog\\zeta"));
}

// The last argument true still makes the folders but records none of them.
TEST_F(FolderMakerTest, NoRecordCreatesWithoutListing) {
    maker.MakeFolderPath("C:\\A\\B", kStrictItem, kFollowItem, true);
    EXPECT_TRUE(disk.IsFolder("C:\\A\\B"));
    EXPECT_TRUE(created.Entries().empty());
}

// The disk is empty here, so C:\\A is made and recorded too.
TEST_F(FolderMakerTest, ATrailingBackslashNamesTheSameFolder) {
    maker.MakeFolderPath("C:\\A\\B\\", kStrictItem, kFollowItem, false);
    EXPECT_FALSE(maker.FolderCreateFailed().failed);
    EXPECT_EQ(created.Entries(), (Folders{"C:\\A", "C:\\A\\B"}));
}

// C:\A\B is refused while it is being made for real, after the probe passed.
class RefusedLevelTest : public FolderMakerTest {
  protected:
    // The first CreateFolder of C:\\A\\B, made by the probe, is let through and fails anyway
    // because C:\\A is missing; the probe then makes C:\\A, and every later attempt on C:\\A\\B is
    // refused.
    void SetUp() override {
        fs.SetFault([this](const auto& call) -> std::optional<WinError> {
            if (call.op == "CreateFolder" && call.path == "C:\\A\\B" && probed++ > 0)
                return winerr::kAccessDenied;
            return std::nullopt;
        });
    }
    int probed = 0;
};

TEST_F(RefusedLevelTest, StrictStopsAtTheFirstFailureAndRecordsNothing) {
    maker.MakeFolderPath("C:\\A\\B\\C", kStrictItem, kFollowItem, false);
    const FolderCreateFailure& failure = maker.FolderCreateFailed();
    EXPECT_TRUE(failure.failed);
    EXPECT_EQ(failure.error, winerr::kAccessDenied);
    EXPECT_EQ(failure.description, "Access is denied.");
    EXPECT_TRUE(created.Entries().empty());
    // C:\\A, made by the probe, stays on disk but is not recorded.
    EXPECT_TRUE(disk.IsFolder("C:\\A"));

    // The next call starts with a clean report.
    maker.MakeFolderPath("C:\\Other", kStrictItem, kFollowItem, false);
    EXPECT_FALSE(maker.FolderCreateFailed().failed);
}

// A lenient item, the ignore-errors mode and an item of -1 are each lenient, so the run carries on
// past the refusal and only C:\\A is recorded.
TEST_F(RefusedLevelTest, LenientGoesOnAndRecordsWhatItMade) {
    for (auto [itemMode, mode] :
         {std::pair{kLenientItem, kFollowItem}, std::pair{kStrictItem, kIgnoreErrors},
          std::pair{-1, kFollowItem}}) {
        created.Clear();
        probed = 0;
        // Removing C:\\A, which stays empty because B was refused, lets each round make and record
        // it again.
        fs.RemoveFolder("C:\\A");
        maker.MakeFolderPath("C:\\A\\B\\C", itemMode, mode, false);
        EXPECT_FALSE(maker.FolderCreateFailed().failed) << itemMode << " " << mode;
        EXPECT_EQ(created.Entries(), Folders{"C:\\A"});
    }
}

TEST_F(FolderMakerTest, AMissingDriveFailsOnlyStrictCallers) {
    maker.MakeFolderPath("Q:\\A\\B", kLenientItem, kFollowItem, false);
    EXPECT_FALSE(maker.FolderCreateFailed().failed);

    maker.MakeFolderPath("Q:\\A\\B", kStrictItem, kFollowItem, false);
    EXPECT_TRUE(maker.FolderCreateFailed().failed);
    // Q: does not exist on the memory disk, so the probe reaches the drive without making
    // anything.
    EXPECT_EQ(maker.FolderCreateFailed().error, winerr::kPathNotFound);
    EXPECT_TRUE(created.Entries().empty());
}

TEST_F(FolderMakerTest, AFileInTheWayIsAFailure) {
    disk.AddFile("C:\\A\\B");
    maker.MakeFolderPath("C:\\A\\B\\C", kStrictItem, kFollowItem, false);
    EXPECT_TRUE(maker.FolderCreateFailed().failed);
    // A file named B blocks C:\\A\\B\\C, and the error comes back as kPathNotFound.
    EXPECT_EQ(maker.FolderCreateFailed().error, winerr::kPathNotFound);
    EXPECT_TRUE(created.Entries().empty());
}

// With 55 levels, only the first 50 are handled: C: plus levels 1 to 49, so 49 folders are made
// and level 50 never is.
TEST_F(FolderMakerTest, HandlesAtMostFiftyLevels) {
    std::string path = "C:";
    std::string fiftieth;
    for (int i = 1; i <= 55; ++i) {
        path += "\\" + std::to_string(i);
        if (i == 49) fiftieth = path; // C: is the first level
    }
    maker.MakeFolderPath(path, kLenientItem, kIgnoreErrors, false);
    ASSERT_EQ(created.Count(), 49u);
    EXPECT_TRUE(disk.IsFolder(fiftieth));
    EXPECT_FALSE(disk.IsFolder(fiftieth + "\\50"));
}

// The mode comes first and the item second: in mode 0 any positive item is strict, while zero,
// negative items and every item in mode 1 are lenient.
TEST(IsStrictFolderCreation, FollowsTheItemOnlyInMode0) {
    EXPECT_TRUE(IsStrictFolderCreation(0, 1));
    EXPECT_TRUE(IsStrictFolderCreation(0, 2));
    EXPECT_FALSE(IsStrictFolderCreation(0, 0));
    EXPECT_FALSE(IsStrictFolderCreation(0, -1));
    EXPECT_FALSE(IsStrictFolderCreation(1, 1));
}

} // namespace
} // namespace qvl
