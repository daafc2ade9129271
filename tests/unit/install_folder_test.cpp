/*
 * Drives PrepareInstallFolder, UpgradeFolderConflict and OfferedInstallFolder over an in-memory
 * file system that starts with drive C: and a few folders. Each table row supplies a typed folder
 * text, the default base, Program Files, the product folder name and whether the base is writable,
 * plus a callback that stands in for the Create Folder question. The checks cover the result,
 * whether the question was asked, the final path, that the path now exists as a folder, and which
 * levels were made. The upgrade tests check that a kept old version blocks only its own folder,
 * and which folder is offered first.
 */
#include "fakes/memory_file_system.h"
#include "setup/ui/install_folder.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Result = InstallFolder::Result;

// One row of the table: the raw text typed, whether the default base counts as writable, the
// canned answer, and the expected result, normalized path, whether the final folder itself was
// created, the parent levels created above it, and whether the question was asked.
struct FolderCase {
    const char* name;
    const char* text;
    bool baseWritable;
    bool answer; // to the Create Folder question
    Result result;
    // Compared only when result is Ready; Refused rows leave it empty.
    const char* programPath;
    bool made;
    // Lists only levels above the final folder. In the Yes row, C:\Tools already exists and
    // C:\Tools\B\C is reported through made, so C:\Tools\B alone is listed.
    std::vector<std::string> madeAbove;
    bool asked;
};

TEST(InstallFolder, PreparesTheChosenFolder) {
    const FolderCase cases[] = {
        {"existing folder taken as it is",
         " C:\\Tools\\ ",
         false,
         false,
         Result::Ready,
         "C:\\Tools",
         false,
         {},
         false},
        {"default made without asking",
         "C:\\Apps\\Demo 1.0",
         true,
         false,
         Result::Ready,
         "C:\\Apps\\Demo 1.0",
         true,
         {},
         false},
        {"bare base folder gets the product folder",
         "c:\\apps\\",
         false,
         false,
         Result::Ready,
         "C:\\Apps\\Demo 1.0",
         true,
         {},
         false},
        {"bare Program Files gets the product folder",
         "C:\\Program Files",
         false,
         false,
         Result::Ready,
         "C:\\Program Files\\Demo 1.0",
         true,
         {},
         false},
        {"missing levels made after Yes",
         "C:\\Tools\\B\\C",
         false,
         true,
         Result::Ready,
         "C:\\Tools\\B\\C",
         true,
         {"C:\\Tools\\B"},
         true},
        {"No keeps the window",
         "C:\\Tools\\B\\C",
         false,
         false,
         Result::Refused,
         "",
         false,
         {},
         true},
        {"default without a writable base asks",
         "C:\\Apps\\Demo 1.0",
         false,
         true,
         Result::Ready,
         "C:\\Apps\\Demo 1.0",
         true,
         {},
         true},
        {"empty text", "  \\", false, true, Result::Refused, "", false, {}, false},
        {"missing drive cannot be made",
         "Q:\\Nowhere",
         false,
         true,
         Result::Refused,
         "",
         false,
         {},
         true},
    };
    // Each row gets a fresh file system, so folders made by one row cannot satisfy the next.
    for (const FolderCase& c : cases) {
        fakes::MemoryFileSystem files{{"C:"}};
        files.AddFolder("C:\\Tools");
        files.AddFolder("C:\\Apps");
        files.AddFolder("C:\\Program Files");
        // Set by the callback, which also returns the row's canned answer.
        bool asked = false;
        const InstallFolder folder = PrepareInstallFolder(
            {c.text, "C:\\Apps", "C:\\Program Files", "Demo 1.0", c.baseWritable}, files,
            [&](const std::string&) {
                asked = true;
                return c.answer;
            });
        EXPECT_EQ(folder.result, c.result) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        // A refused folder has no path to inspect, so only result and asked are compared for it.
        if (c.result != Result::Ready) continue;
        EXPECT_EQ(folder.programPath, c.programPath) << c.name;
        // The folder must exist afterwards, whether it was already there or was just made.
        EXPECT_TRUE(files.IsFolder(folder.programPath)) << c.name;
        EXPECT_EQ(folder.programPathMade, c.made) << c.name;
        EXPECT_EQ(folder.madeAbove, c.madeAbove) << c.name;
    }
}

TEST(InstallFolder, DeepPathRecordsEveryLevelAboveDeepestFirst) {
    fakes::MemoryFileSystem files{{"C:"}};
    files.AddFolder("C:\\A");
    const InstallFolder folder =
        PrepareInstallFolder({"C:\\A\\B\\C\\D", "C:\\Apps", "C:\\Program Files", "Demo", false},
                             files, [](const std::string&) { return true; });
    ASSERT_EQ(folder.result, Result::Ready);
    // Only C:\A exists, so three levels are missing. D is the final folder, and the two levels
    // above it are listed from the deepest, C:\A\B\C, up to C:\A\B.
    EXPECT_EQ(folder.madeAbove, (std::vector<std::string>{"C:\\A\\B\\C", "C:\\A\\B"}));
}

TEST(InstallFolder, EmptyTextSaysSo) {
    fakes::MemoryFileSystem files{{"C:"}};
    const InstallFolder folder = PrepareInstallFolder(
        {"", "C:\\Apps", "C:\\PF", "Demo", true}, files, [](const std::string&) { return true; });
    ASSERT_TRUE(folder.notice);
    // An empty text yields a notice carrying kNoFolderSelectedText.
    EXPECT_EQ(folder.notice->text, kNoFolderSelectedText);
}

TEST(InstallFolder, KeptOldVersionBlocksItsOwnFolderOnly) {
    // Positional fields: upgrade flag, keep-old flag (upgradeLeaveOld), folder mode
    // (upgradeFolderMode) and the old version's folder.
    UpgradeFolderFacts facts{true, true, 1, "C:\\Apps\\Demo"};
    // Folders are matched without regard to case, and the silent return text quotes the folder as
    // passed in.
    const auto conflict = UpgradeFolderConflict(facts, "c:\\apps\\demo");
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->messageNumber, kMessageVersionInFolder);
    EXPECT_EQ(conflict->silentReturnText,
              "A version already resides in this folder location. Folder location is: "
              "c:\\apps\\demo");
    // Mode 2 still conflicts with the same folder but not with another. Clearing either the
    // keep-old flag or the upgrade flag removes the conflict.
    facts.upgradeFolderMode = 2;
    EXPECT_EQ(UpgradeFolderConflict(facts, "C:\\Apps\\Demo")->text, kVersionInFolderText);
    EXPECT_FALSE(UpgradeFolderConflict(facts, "C:\\Apps\\Other"));
    facts.upgradeLeaveOld = false;
    EXPECT_FALSE(UpgradeFolderConflict(facts, "C:\\Apps\\Demo"));
    facts = {false, true, 1, "C:\\Apps\\Demo"};
    EXPECT_FALSE(UpgradeFolderConflict(facts, "C:\\Apps\\Demo"));
}

// The folder the window shows first is the one the silent driver takes.
TEST(InstallFolder, OfferedFolderFollowsTheUpgradeModeBeforeTheCommandLine) {
    // On a first install, /DIR= wins in every mode. On an upgrade, mode 2 ignores /DIR= and keeps
    // the proposed folder, and mode 3 offers the previous folder whether or not the switch is
    // given.
    const std::string proposed = "C:\\Program Files\\Demo 2.0";
    const std::string previous = "D:\\Old\\Demo";
    const std::string dir = "E:\\Chosen";
    struct Case {
        bool isUpgrade;
        int16_t mode;
        std::string dirSwitch;
        std::string offered;
    } cases[] = {
        {false, 1, "", proposed}, {false, 1, dir, dir},     {false, 2, "", proposed},
        {false, 2, dir, dir},     {false, 3, "", proposed}, {false, 3, dir, dir},
        {true, 1, "", proposed},  {true, 1, dir, dir},      {true, 2, "", proposed},
        {true, 2, dir, proposed}, {true, 3, "", previous},  {true, 3, dir, previous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isUpgrade ? "upgrade" : "first install") + ", mode " +
                     std::to_string(c.mode) + (c.dirSwitch.empty() ? "" : ", /DIR="));
        // Only the upgrade flag, the mode and the switch vary across rows; the keep-old flag stays
        // false.
        const UpgradeFolderFacts upgrade{c.isUpgrade, false, c.mode, previous};
        EXPECT_EQ(OfferedInstallFolder(upgrade, proposed, c.dirSwitch), c.offered);
    }
}

} // namespace
} // namespace qvl
