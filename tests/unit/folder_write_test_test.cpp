/*
 * Tests IsFolderWritable. It creates a probe folder and a probe file inside the target folder
 * through the given file system, then removes both. It passes only if every step succeeds and
 * nothing is left behind.
 */
#include "setup/definition/folder_write_test.h"

#include "fakes/fault_injecting_file_system.h"
#include "fakes/memory_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using fakes::FaultInjectingFileSystem;
using fakes::MemoryFileSystem;

class FolderWriteTest : public ::testing::Test {
  protected:
    FolderWriteTest() { disk.AddFolder("C:\\Apps"); }

    // These are the two probe names IsFolderWritable creates directly inside the folder. If either
    // one remains, it shows that the cleanup did not happen.
    bool ProbesRemain(const std::string& folder) const {
        return disk.IsFolder(folder + "\\1928283Test") || disk.IsFile(folder + "\\kdjkfjpop.dat");
    }

    MemoryFileSystem disk;
    FaultInjectingFileSystem files{disk};
};

TEST_F(FolderWriteTest, AWritableFolderPassesAndKeepsNoTrace) {
    EXPECT_TRUE(IsFolderWritable(files, "C:\\Apps"));
    EXPECT_TRUE(IsFolderWritable(files, "C:\\Apps\\"));
    // A bare drive is accepted too, with its probes placed at the drive root ("C:\" followed by
    // the name).
    EXPECT_TRUE(IsFolderWritable(files, "C:"));
    EXPECT_FALSE(ProbesRemain("C:\\Apps"));
    EXPECT_FALSE(ProbesRemain("C:"));
}

TEST_F(FolderWriteTest, MissingOrRefusingFoldersFail) {
    EXPECT_FALSE(IsFolderWritable(files, "C:\\Nowhere"));
    // Denying CreateFolder fails the test on a folder that does exist.
    files.SetFault([](const FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
        if (call.op == "CreateFolder") return winerr::kAccessDenied;
        return std::nullopt;
    });
    EXPECT_FALSE(IsFolderWritable(files, "C:\\Apps"));
}

TEST_F(FolderWriteTest, AnExistingProbeFolderFailsTheTestAndIsKept) {
    // A probe folder that was already there is not treated as the test's own. The check fails and
    // leaves that folder in place.
    disk.AddFolder("C:\\Apps\\1928283Test");
    EXPECT_FALSE(IsFolderWritable(files, "C:\\Apps"));
    EXPECT_TRUE(disk.IsFolder("C:\\Apps\\1928283Test"));
}

// A folder where folders may be made but files not: the probe folder must not
// stay behind, or every later test of the folder would fail because of it.
TEST_F(FolderWriteTest, AFailedFileWriteRemovesTheProbeFolder) {
    files.SetFault([](const FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
        if (call.op == "WriteText") return winerr::kAccessDenied;
        return std::nullopt;
    });
    EXPECT_FALSE(IsFolderWritable(files, "C:\\Apps"));
    EXPECT_FALSE(ProbesRemain("C:\\Apps"));
    // Clearing the fault lets the next check pass, which shows that the failed attempt left no
    // probe folder behind.
    files.SetFault({});
    EXPECT_TRUE(IsFolderWritable(files, "C:\\Apps"));
}

TEST_F(FolderWriteTest, AProbeThatCannotBeDeletedFailsTheTest) {
    files.SetFault([](const FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
        // A probe that cannot be deleted fails the check even though creating and writing it
        // succeeded.
        if (call.op == "Delete") return winerr::kSharingViolation;
        return std::nullopt;
    });
    EXPECT_FALSE(IsFolderWritable(files, "C:\\Apps"));
}

} // namespace
} // namespace qvl
