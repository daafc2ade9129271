// Upgrades: the upgrade files go to the temporary location and come back into the new
// installation byte for byte; the old version is removed with its uninstaller, and a failed
// removal stops the upgrade before anything is copied.

#include <gtest/gtest.h>

#include "fakes/fake_lifecycle_services.h"
#include "fakes/fake_shell_folders.h"
#include "fakes/recording_step_log.h"
#include "install_fixture.h"
#include "setup/engine/rollback.h"
#include "setup/engine/run_temp_folder.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/upgrade_files.h"
#include "setup/steps/upgrade_removal.h"
#include "setup/steps/upgrade_stage.h"

#include <algorithm>

namespace qvl {
namespace {

using Lines = std::vector<std::string>;

// True when lines holds line exactly.
bool HasLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Relative paths are joined to the old and new folders, a leading backslash without doubling it;
// drive and UNC paths stay as written.
TEST(CompleteUpgradePaths, CompletesRelativePathsAndKeepsFullOnes) {
    // Append reports false when the list is full, which the ASSERT catches.
    BoundedList<UpgradeFileItem, 2000> items;
    for (UpgradeFileItem item : std::vector<UpgradeFileItem>{
             {"data.txt", "data.txt"},
             {"\\sub\\a.ini", "\\conf\\a.ini"},
             {"D:\\elsewhere\\b.dat", "E:\\b.dat"},
             {"\\\\server\\share\\c.dat", "\\\\server\\new\\c.dat"},
         })
        ASSERT_TRUE(items.Append(item));
    // The last argument is called on strings; the identity keeps the expected paths as written.
    CompleteUpgradePaths(items, "C:\\Old", "C:\\New", [](const std::string& s) { return s; });
    EXPECT_EQ(items.All(), (std::vector<UpgradeFileItem>{
                               {"C:\\Old\\data.txt", "C:\\New\\data.txt"},
                               {"C:\\Old\\sub\\a.ini", "C:\\New\\conf\\a.ini"},
                               {"D:\\elsewhere\\b.dat", "E:\\b.dat"},
                               {"\\\\server\\share\\c.dat", "\\\\server\\new\\c.dat"},
                           }));
}

// Saves to and restores from a temporary location under a run folder, through the fixture's
// fault-injecting file system over the memory one.
struct UpgradeFilesTest : ::testing::Test, testing::InstallFixture {
    fakes::RecordingStepLog stepLog;
    const std::string temp = "C:\\TEMP\\run1\\QVLUpgradeTemp";
    BoundedList<UpgradeFileItem, 2000> items;

    // The temporary location must exist before the save.
    UpgradeFilesTest() { memory.AddFolder(temp); }
    void Add(const std::string& from, const std::string& to) {
        ASSERT_TRUE(items.Append({from, to}));
    }
    UpgradeFileServices Services() { return {files, stepLog, false}; }
    // Runs the three calls in setup's order: save, restore into the new folder while recording
    // created folders in the tally, then discard only the saved copies that were restored.
    RestoredUpgradeFiles SaveAndRestore(bool leaveOld) {
        SaveUpgradeFiles(Services(), items, temp, leaveOld);
        RestoredUpgradeFiles restored =
            RestoreUpgradeFiles(Services(), temp, context.tally.createdFolders, {});
        DiscardSavedUpgradeFiles(Services(), temp, restored.restoredCopies);
        return restored;
    }
};

TEST_F(UpgradeFilesTest, SingleFilesAndRecursivePatternsArriveByteForByte) {
    // Built with an explicit length of 12 so the embedded NUL and the 0xff byte are kept: 4 + 1 +
    // 4 + 1 + 2.
    const std::string data("user\0data\xff\r\n", 12);
    memory.AddFile("C:\\Old\\data.txt", data);
    memory.AddFile("C:\\Old\\saves\\one.sav", "1");
    memory.AddFile("C:\\Old\\saves\\deep\\two.sav", "2");
    Add("C:\\Old\\data.txt", "C:\\New\\data.txt");
    // <RECURSIVE> takes the subfolders too; deep\two.sav arrives under games with its relative
    // path.
    Add("C:\\Old\\saves\\*.*<RECURSIVE>", "C:\\New\\games\\*.*");
    // An existing file at the target is deleted before the saved copy goes there, as the log line
    // shows.
    memory.AddFile("C:\\New\\data.txt", "the new version's default");

    RestoredUpgradeFiles restored = SaveAndRestore(false);

    EXPECT_EQ(memory.ContentOf("C:\\New\\data.txt"), data);
    EXPECT_EQ(memory.ContentOf("C:\\New\\games\\one.sav"), "1");
    EXPECT_EQ(memory.ContentOf("C:\\New\\games\\deep\\two.sav"), "2");
    // One single file and two from the pattern.
    EXPECT_EQ(restored.installedFiles.size(), 3u);
    // The originals and the temporary location are gone.
    EXPECT_FALSE(memory.IsFile("C:\\Old\\data.txt"));
    EXPECT_FALSE(memory.IsFolder("C:\\Old\\saves"));
    EXPECT_FALSE(memory.IsFolder(temp));
    EXPECT_TRUE(
        HasLine(stepLog.lines,
                "T - Target file already exists - deleting current file: C:\\New\\data.txt"));
    EXPECT_TRUE(
        HasLine(stepLog.lines, "T - Target folder doesn't exist - creating: C:\\New\\games\\deep"));
}

TEST_F(UpgradeFilesTest, LeaveOldKeepsTheOriginals) {
    memory.AddFile("C:\\Old\\data.txt", "mine");
    Add("C:\\Old\\data.txt", "C:\\New\\data.txt");
    // With leaveOld the file is copied rather than moved, so both paths hold "mine".
    SaveAndRestore(true);
    EXPECT_EQ(memory.ContentOf("C:\\Old\\data.txt"), "mine");
    EXPECT_EQ(memory.ContentOf("C:\\New\\data.txt"), "mine");
}

TEST_F(UpgradeFilesTest, AFileThatCannotBeSavedOrRestoredIsNeverLost) {
    memory.AddFile("C:\\Old\\a.txt", "first");
    memory.AddFile("C:\\Old\\b.txt", "second");
    Add("C:\\Old\\a.txt", "C:\\New\\a.txt");
    Add("C:\\Old\\b.txt", "C:\\New\\b.txt");
    // Saving a.txt fails: the original must stay.
    files.SetFault(
        [](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            // Fails only copies of a.txt, as a full disk would; the save of b.txt is unaffected.
            if ((call.op == "Copy" || call.op == "CopyBytes") && call.path == "C:\\Old\\a.txt")
                return winerr::kDiskFull;
            return std::nullopt;
        });
    SaveUpgradeFiles(Services(), items, temp, false);
    // A file that could not be saved is not deleted.
    EXPECT_EQ(memory.ContentOf("C:\\Old\\a.txt"), "first");
    EXPECT_FALSE(memory.IsFile("C:\\Old\\b.txt"));

    // Restoring b.txt fails: its saved copy stays in the temporary location.
    files.SetFault(
        [this](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            // Saved copies are numbered by the item's place in the list, not by successful saves:
            // b.txt is the second item, so it is 2.dat though a.txt failed.
            if ((call.op == "Copy" || call.op == "CopyBytes") && call.path == temp + "\\2.dat")
                return winerr::kDiskFull;
            return std::nullopt;
        });
    RestoreUpgradeFiles(Services(), temp, context.tally.createdFolders, {});
    // A failed restore leaves the saved copy where it was and logs the line and the error number,
    // 112 for kDiskFull.
    EXPECT_EQ(memory.ContentOf(temp + "\\2.dat"), "second");
    EXPECT_TRUE(HasLine(stepLog.lines, "T - ERROR: Error relating to line: " + temp +
                                           "\\2.dat<TO>C:\\New\\b.txt"));
    EXPECT_TRUE(HasLine(stepLog.lines, "T - ERROR NUMBER: 112"));
}

// The REGISTRY block comes back without the deletion of the old Add/Remove Programs entry, which
// is dropped in lower case too; the UNINSTALLFILES block is ignored.
TEST(ReadOldRegistryStatements, TakesTheBlockWithoutTheOldEntryDeletions) {
    fakes::MemoryFileSystem memory{{"C:"}};
    memory.AddFile("C:\\Old\\QVLun.dat",
                   "<UNINSTALLFILES>\r\nC:\\Old\\a.exe\r\n</UNINSTALLFILES>\r\n<REGISTRY>\r\n"
                   "DELETEKEY:HKEY_CURRENT_USER\\Software\\Demo\r\n"
                   "deletekey:hkey_local_machine\\software\\microsoft\\windows\\currentversion\\"
                   "uninstall\\Demo 1.0\r\n"
                   "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Run<VALUE>Demo\r\n</REGISTRY>\r\n");
    EXPECT_EQ(ReadOldRegistryStatements(memory, "C:\\Old\\QVLun.dat"),
              (Lines{"DELETEKEY:HKEY_CURRENT_USER\\Software\\Demo",
                     "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Run<VALUE>Demo"}));
    // A missing file gives std::nullopt rather than an empty list.
    EXPECT_EQ(ReadOldRegistryStatements(memory, "C:\\Old\\missing.dat"), std::nullopt);
}

// Removes the old version through the fake process runner and waiting, with the old uninstaller
// and its file at fixed paths.
struct OldVersionRemovalTest : ::testing::Test {
    fakes::MemoryFileSystem memory{{"C:"}};
    fakes::FakeProcessRunner runner;
    fakes::FakeWaiting waiting;
    fakes::RecordingStepLog log;
    // Read from an unquoted UninstallString: the uninstaller is started by its path alone.
    const OldVersion old{"C:\\Old Version\\Uninstall.exe", "C:\\Old Version\\QVLun.dat"};
    const std::string oldLine = "\"C:\\Old Version\\Uninstall.exe\" \"C:\\Old Version\\QVLun.dat\"";

    // Default options add neither /NR nor /QUIET, as the success case shows.
    RemovalResult Remove(RemovalOptions options = {}) {
        return RemoveOldVersion({memory, runner, waiting, log}, old, options);
    }
};

// Every run carries /AUTO /NS and quiet adds /QUIET; exit codes 0 and 1 count as success, 2 fails,
// and a program that did not start fails with the same text.
TEST_F(OldVersionRemovalTest, ExitCodesAndSwitches) {
    struct Case {
        const char* name;
        ProcessRun run;
        RemovalOptions options;
        std::string command;
        bool fails;
    } cases[] = {
        {"success", {0, true, 0}, {}, oldLine + " /AUTO /NS", false},
        {"exit code 1 counts as success", {0, true, 1}, {}, oldLine + " /AUTO /NS", false},
        {"exit code 2 fails", {0, true, 2}, {}, oldLine + " /AUTO /NS", true},
        {"not started", {winerr::kFileNotFound, false, 0}, {}, oldLine + " /AUTO /NS", true},
        {"quiet", {0, true, 0}, {false, true}, oldLine + " /AUTO /NS /QUIET", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner.commands.clear();
        // Results are keyed by the program's file name.
        runner.results = {{"Uninstall.exe", c.run}};
        RemovalResult result = Remove(c.options);
        EXPECT_EQ(runner.commands, Lines{c.command});
        EXPECT_EQ(result.failure.has_value(), c.fails);
        if (c.fails) {
            EXPECT_EQ(result.failure->silentReturnText,
                      "The OLD version of the program WAS FOUND, but could NOT be removed.");
        }
    }
}

TEST_F(OldVersionRemovalTest, WaitsUntilTheUninstallMutexIsFree) {
    // The mutex reads busy three times, so it is tested a fourth time, when it is free, before the
    // removal counts as done.
    waiting.mutexBusyTests = 3;
    EXPECT_FALSE(Remove().failure);
    EXPECT_EQ(waiting.mutexTests, 4);
    EXPECT_EQ(log.lines.back(), "T - The OLD version was removed");
}

TEST_F(OldVersionRemovalTest, LeavingTheOldRegistryTakesItsStatementsOver) {
    memory.AddFile("C:\\Old Version\\QVLun.dat",
                   "<REGISTRY>\r\nCREATEKEY:HKEY_CURRENT_USER\\Software\\Demo\r\n</REGISTRY>\r\n");
    // The first option keeps the old registry: /NR is added and the old file's statements come
    // back for the new version.
    RemovalResult result = Remove({true, false});
    EXPECT_EQ(runner.commands, Lines{oldLine + " /AUTO /NS /NR"});
    EXPECT_EQ(result.takenOverRegistry, Lines{"CREATEKEY:HKEY_CURRENT_USER\\Software\\Demo"});

    // Without the old file the old registry cannot be taken over: nothing is removed.
    runner.commands.clear();
    memory.Delete("C:\\Old Version\\QVLun.dat");
    result = Remove({true, false});
    ASSERT_TRUE(result.failure);
    // Without the old file the removal stops before starting the uninstaller, with message number
    // 37.
    EXPECT_EQ(result.failure->messageNumber, 37);
    EXPECT_TRUE(runner.commands.empty());
}

TEST(AddExternalUpgradeProgram, GoesFirstAndWaitedFor) {
    BoundedList<RunProgramItem, 100> list;
    ASSERT_TRUE(list.Append({"later.exe", false}));
    fakes::RecordingStepLog log;
    // The external program goes first in the list, its command followed by the new folder, and is
    // waited for; an empty name adds nothing.
    AddExternalUpgradeProgram(list, "convert.exe", "C:\\New", log);
    EXPECT_EQ(list.All(),
              (std::vector<RunProgramItem>{{"convert.exe C:\\New", true}, {"later.exe", false}}));
    AddExternalUpgradeProgram(list, "", "C:\\New", log);
    EXPECT_EQ(list.Count(), 2);
    // A full list loses its last item.
    BoundedList<RunProgramItem, 100> full;
    // With 100 items p0 to p99, the new program is inserted at index 1 and p99 falls off, so index
    // 100 now holds p98; indexes start at 1.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(full.Append({"p" + std::to_string(i) + ".exe", true}));
    AddExternalUpgradeProgram(full, "convert.exe", "C:\\New", log);
    EXPECT_EQ(full.Count(), 100);
    EXPECT_EQ(full[1].command, "convert.exe C:\\New");
    EXPECT_EQ(full[100].command, "p98.exe");
}

// The whole upgrade stage: an uninstaller that removes the old folder's files.
struct UpgradeStageFixture : testing::InstallFixture {
    fakes::FakeLifecycle lifecycle;
    fakes::FakeShellFolders shellFolders;
    PreviousInstall previous;
    // The stage gets the fake runner, waiting and shell folders; the fixture's context carries
    // everything else.
    UpgradeStage stage{{lifecycle.runner, lifecycle.waiting, shellFolders}};

    UpgradeStageFixture() {
        run.installType = kTypePatch;
        run.declaredType = kTypeWithUpgrade;
        previous.foundProgramName = "Demo 0.9";
        // The previous install sits in the same folder as the new one, which the log reports as
        // the two folders being the same.
        previous.previousFolder = install.programPath;
        previous.previousUninstallString = "\"" + install.programPath + "\\Uninstall.exe\" \"" +
                                           install.programPath + "\\QVLun.dat\"";
        previous.previousUninstallerPath = install.programPath + "\\Uninstall.exe";
        previous.previousUninstallFile = install.programPath + "\\QVLun.dat";
        previous.externalUpgradeProgram = "convert.exe";
        context.previous = &previous;
        memory.AddFile(install.programPath + "\\data.txt", "mine");
        memory.AddFile(install.programPath + "\\old.exe", "old");
        EXPECT_TRUE(items.upgradeFiles.Append({"data.txt", "data.txt"}));
        // Each run of the uninstaller deletes old.exe, as the old version's removal would.
        lifecycle.runner.onRun = [this](const std::string&) {
            memory.Delete(install.programPath + "\\old.exe");
        };
    }
};

struct UpgradeStageTest : ::testing::Test, UpgradeStageFixture {};

TEST_F(UpgradeStageTest, RemovesTheOldVersionAndBringsTheDataBack) {
    bool removed = false;
    ASSERT_FALSE(stage.PreinstallUpgrade(context, removed).Failed());
    EXPECT_TRUE(removed);
    // The previous UninstallString is used as read, with /AUTO /NS appended.
    EXPECT_EQ(lifecycle.runner.commands, Lines{previous.previousUninstallString + " /AUTO /NS"});
    EXPECT_FALSE(memory.IsFile(install.programPath + "\\old.exe"));
    // data.txt is moved out before the old version goes, into QVLUpgradeTemp\1.dat under the run's
    // temporary folder.
    EXPECT_FALSE(memory.IsFile(install.programPath + "\\data.txt"));
    // The temporary location is in the run's own folder.
    ASSERT_FALSE(context.paths.runTempFolder.empty());
    EXPECT_TRUE(memory.IsFile(context.paths.runTempFolder + "\\QVLUpgradeTemp\\1.dat"));

    // The copy puts the new version's default in place; the postcopy part restores the user's
    // bytes over it and records the file as installed.
    memory.AddFile(install.programPath + "\\data.txt", "new default");
    ASSERT_FALSE(stage.PostcopyUpgrade(context).Failed());
    EXPECT_EQ(memory.ContentOf(install.programPath + "\\data.txt"), "mine");
    EXPECT_EQ(context.tally.installedFiles, Lines{install.programPath + "\\data.txt"});
    // The external upgrade program is first in the run list, index 1, with the program folder as
    // argument.
    EXPECT_EQ(items.runPrograms[1].command, "convert.exe " + install.programPath);
}

TEST_F(UpgradeStageTest, AFailedRemovalStopsTheUpgrade) {
    // Exit code 2 from the uninstaller fails the removal.
    lifecycle.runner.results = {{"Uninstall.exe", {0, true, 2}}};
    bool removed = false;
    StageResult result = stage.PreinstallUpgrade(context, removed);
    ASSERT_TRUE(result.Failed());
    // removed stays false when the removal fails.
    EXPECT_FALSE(removed);
    ASSERT_TRUE(result.notice);
    EXPECT_EQ(result.notice->silentReturnText,
              "The OLD version of the program WAS FOUND, but could NOT be removed.");
}

TEST_F(UpgradeStageTest, LeaveOldStartsNoUninstaller) {
    settings.upgradeLeaveOld = true;
    // Starts true so the test shows that the stage sets it false.
    bool removed = true;
    ASSERT_FALSE(stage.PreinstallUpgrade(context, removed).Failed());
    EXPECT_FALSE(removed);
    EXPECT_TRUE(lifecycle.runner.commands.empty());
    // No uninstaller and no wait; data.txt stays since leaveOld keeps originals.
    EXPECT_TRUE(lifecycle.waiting.pauses.empty());
    EXPECT_EQ(memory.ContentOf(install.programPath + "\\data.txt"), "mine");
}

// Drops the first count lines, those logged before the part under test; count must not exceed the
// size.
Lines LinesAfter(Lines lines, size_t count) {
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
    return lines;
}

// The stage's log, line for line: what each setting adds and leaves out.
TEST(UpgradeStageLog, EveryLineAsWritten) {
    struct Case {
        const char* name;
        bool leaveOld, leaveOldRegistry, leftover, upgradeFiles;
        Lines removal; // between the saved files and the end of the preinstall part
    };
    const Lines removedWithRegistry = {
        " - The OLD version WILL be removed AND the uninstallregistry section of the old program "
        "WILL be processed on removal",
        " - The OLD version was removed",
        " - Since the 2 folders are the same, attempt re-creating the folder (just in case...)"};
    // Each case changes one setting; the removal lines depend only on leaveOld and
    // leaveOldRegistry.
    const Case cases[] = {
        {"the old version removed", false, false, false, true, removedWithRegistry},
        {"a leftover temporary location", false, false, true, true, removedWithRegistry},
        {"no upgrade files", false, false, false, false, removedWithRegistry},
        {"the old version kept",
         true,
         false,
         false,
         true,
         {" - The OLD version will NOT be removed"}},
        {"the old registry taken over",
         false,
         true,
         false,
         true,
         {" - The OLD version WILL be removed but the UNINSTALLREGISTRY section of the old "
          "program will not be processed on removal",
          " - Now getting the REGISTRY statements for the OLD version to be put in the "
          "UNINSTALLREGISTRY section of the NEW version instead",
          " - The OLD version was removed",
          " - Since the 2 folders are the same, attempt re-creating the folder (just in case...)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case so the log starts empty.
        UpgradeStageFixture t;
        const std::string folder = t.install.programPath;
        ASSERT_TRUE(t.log.Open(
            "Demo", {t.run.tempFolder, t.run.sourceFolder, folder, t.run.windowsFolder}));
        t.settings.upgradeLeaveOld = c.leaveOld;
        t.settings.upgradeLeaveOldRegistry = c.leaveOldRegistry;
        // The old file with an empty registry block, so taking over the old registry has a file to
        // read.
        t.memory.AddFile(folder + "\\QVLun.dat", "<REGISTRY>\r\n</REGISTRY>\r\n");
        if (!c.upgradeFiles) t.items.upgradeFiles.Clear();
        // The run's temporary folder must exist before the expected path of the upgrade location
        // is built from it.
        ASSERT_EQ(EnsureRunTempFolder(t.context), winerr::kSuccess);
        const std::string temp = t.context.paths.runTempFolder + "\\QVLUpgradeTemp";
        // A file left by an earlier run makes the stage remove the location before making it
        // again.
        if (c.leftover) t.memory.AddFile(temp + "\\9.dat", "from an ended run");

        Lines expected = {" - BEGIN Preinstall Upgrade Processing"};
        if (c.upgradeFiles) {
            expected.push_back(" - Insert old version/new version paths into the upgrade files "
                               "if not specified");
            expected.push_back(" - Make temporary upgrade location");
            if (c.leftover) {
                expected.push_back(" - Temporary upgrade location already exists - removing it "
                                   "before we continue");
            }
            expected.insert(
                expected.end(),
                {" - Temporary location made in: " + temp,
                 " - Copy files listed in Upgrade section to the temporary location",
                 " - Note: No upgrade errors will be shown here - any errors will be shown in the "
                 "Postcopy Upgrade processing section below",
                 " - UpgradeProcess: " + folder + "\\data.txt<TO>" + folder + "\\data.txt",
                 " - UpgradeCopy: " + folder + "\\data.txt<TO>" + temp + "\\1.dat"});
            // With leaveOld the original is copied and stays, so there is no removal line.
            if (!c.leaveOld)
                expected.push_back(" - Removing original file: " + folder + "\\data.txt");
        }
        // The old version is removed even when there are no upgrade files.
        expected.insert(expected.end(), c.removal.begin(), c.removal.end());
        expected.insert(expected.end(), {" - END Preinstall Upgrade Processing", ""});
        bool removed = false;
        ASSERT_FALSE(t.stage.PreinstallUpgrade(t.context, removed).Failed());
        EXPECT_EQ(t.LogLines(), expected);

        // After the copy placed the new default over the user's file.
        t.memory.AddFile(folder + "\\data.txt", "new default");
        expected = {" - BEGIN Postcopy Upgrade Processing"};
        if (c.upgradeFiles) {
            expected.insert(
                expected.end(),
                {" - Copy files listed in Upgrade section from temporary location to the NEW "
                 "location",
                 " - Target file already exists - deleting current file: " + folder + "\\data.txt",
                 " - UpgradeCopy: " + temp + "\\1.dat<TO>" + folder + "\\data.txt"});
        }
        // The external program lines come in every case, upgrade files or not.
        expected.insert(
            expected.end(),
            {" - An external upgrade program was specified for upgrading FROM the version found",
             " - Adding external upgrade program to the beginning of the RUNPROGRAM list for "
             "execution at the end of installation",
             " - END Postcopy Upgrade Processing"});
        size_t before = t.LogLines().size();
        ASSERT_FALSE(t.stage.PostcopyUpgrade(t.context).Failed());
        EXPECT_EQ(LinesAfter(t.LogLines(), before), expected);

        // Once the install has succeeded, the saved copies go.
        before = t.LogLines().size();
        // Called once the install has succeeded; with no upgrade files nothing is logged.
        t.stage.DiscardSavedFiles(t.context);
        expected.clear();
        if (c.upgradeFiles) {
            expected = {" - Removing temp file: " + temp + "\\1.dat",
                        " - Removing the master upgrade file",
                        " - Removing the temporary upgrade folder: " + temp};
        }
        EXPECT_EQ(LinesAfter(t.LogLines(), before), expected);
    }
}

// However the upgrade ends short of success, the user's file is back at its own path with its
// own bytes, and no saved copy is left behind.
TEST_F(UpgradeStageTest, WhateverEndsTheUpgradeTheUsersFileGoesBackWhereItWas) {
    // Each ending stops at a different point; every one must end with the user's bytes back at
    // data.txt and no upgrade location left.
    struct Ending {
        const char* name;
        bool removalFails;
        bool copied, restored;
        bool uninstalledAfterCommit;
    };
    for (const Ending& ending : {
             Ending{"the old version's removal failed", true, false, false, false},
             Ending{"cancelled during the copy", false, true, false, false},
             Ending{"failed after the files were restored", false, true, true, false},
             Ending{"cancelled after the commit: its uninstaller ran", false, true, true, true},
         }) {
        SCOPED_TRACE(ending.name);
        UpgradeStageFixture fresh;
        auto& t = fresh;
        // Exit code 2 fails the removal after data.txt was already saved out.
        if (ending.removalFails) t.lifecycle.runner.results = {{"Uninstall.exe", {0, true, 2}}};
        bool removed = false;
        const bool preinstallFailed = t.stage.PreinstallUpgrade(t.context, removed).Failed();
        EXPECT_EQ(preinstallFailed, ending.removalFails);
        const std::string data = t.install.programPath + "\\data.txt";
        if (ending.copied) {
            // The copy places the new version's default over the path.
            t.journal.Append(undo::FilePlaced{data});
            t.memory.AddFile(data, "new default");
        }
        if (ending.restored) {
            ASSERT_FALSE(t.stage.PostcopyUpgrade(t.context).Failed());
            EXPECT_EQ(t.memory.ContentOf(data), "mine");
        }
        // Here the new version's uninstaller has removed the file and folder, and
        // RestoreSavedUserFiles alone must bring data.txt back from the saved copy.
        if (ending.uninstalledAfterCommit) {
            t.memory.Delete(data);
            t.memory.RemoveFolder(t.install.programPath);
            RestoreSavedUserFiles(t.context);
        } else {
            // Every other ending goes through the rollback.
            RollbackInstall(t.context);
        }
        EXPECT_EQ(t.memory.ContentOf(data), "mine");
        EXPECT_FALSE(t.memory.IsFolder(t.context.paths.runTempFolder + "\\QVLUpgradeTemp"));
    }
}

TEST_F(UpgradeFilesTest, ARollbackRebuildsTheSavedFoldersAndFiles) {
    UndoJournal journal;
    memory.AddFile("C:\\Old\\saves\\one.sav", "1");
    memory.AddFile("C:\\Old\\saves\\deep\\two.sav", "2");
    memory.AddFolder("C:\\Old\\saves\\empty");
    Add("C:\\Old\\saves\\*.*<RECURSIVE>", "C:\\New\\games\\*.*");
    // Snapshot of the whole memory tree, the empty folder included.
    const auto before = Tree();
    // The fourth field gives the save a journal, which records the saved folders and files as
    // entries.
    SaveUpgradeFiles({files, stepLog, false, &journal}, items, temp, false);
    ASSERT_FALSE(journal.Empty());
    EXPECT_FALSE(memory.IsFolder("C:\\Old\\saves"));
    // Undoing every entry and keeping what UndoEntries returns leaves the journal empty and the
    // tree as before, empty folder included.
    journal.Keep(UndoEntries(context, journal.Entries()));
    EXPECT_TRUE(journal.Empty());
    EXPECT_EQ(Tree(), before);
}

// A power cut may write the system's cache in any order: the saved copy and its journal entry
// are made to reach the disk before the user's original is deleted.
TEST(UpgradeFilesOnDisk, TheSavedCopyAndItsEntryReachTheDiskBeforeTheOriginalGoes) {
    // Logs every flush and delete into one list shared with the journal recorder; a flush always
    // succeeds.
    struct OrderedDisk : fakes::MemoryFileSystem {
        using MemoryFileSystem::MemoryFileSystem;
        std::vector<std::string> order;
        WinError FlushToDisk(const std::string& path) override {
            order.push_back("flush " + path);
            return 0;
        }
        WinError Delete(const std::string& path) override {
            order.push_back("delete " + path);
            return MemoryFileSystem::Delete(path);
        }
    } disk{{"C:"}};
    // Logs only UserFileSaved entries and journal flushes; its other calls do nothing.
    struct OrderedRecorder : JournalRecorder {
        std::vector<std::string>& order;
        explicit OrderedRecorder(std::vector<std::string>& o) : order(o) {}
        void Record(const undo::Entry& entry) override {
            if (std::holds_alternative<undo::UserFileSaved>(entry)) order.push_back("entry");
        }
        void Rewrite(const std::vector<undo::Entry>&) override {}
        void Discard() override {}
        void FlushToDisk() override { order.push_back("journal flushed"); }
    };
    disk.AddFolder("C:\\TEMP\\up");
    disk.AddFile("C:\\Old\\data.txt", "mine");
    UndoJournal journal;
    journal.RecordTo(std::make_unique<OrderedRecorder>(disk.order));
    fakes::RecordingStepLog log;
    BoundedList<UpgradeFileItem, 2000> items;
    ASSERT_TRUE(items.Append({"C:\\Old\\data.txt", "C:\\New\\data.txt"}));
    ASSERT_EQ(SaveUpgradeFiles({disk, log, false, &journal}, items, "C:\\TEMP\\up", false), 0u);
    // The entry is recorded, the saved copy flushed, the journal flushed, and only then is the
    // original deleted.
    EXPECT_EQ(disk.order, (Lines{"entry", "flush C:\\TEMP\\up\\1.dat", "journal flushed",
                                 "delete C:\\Old\\data.txt"}));
}

} // namespace
} // namespace qvl
