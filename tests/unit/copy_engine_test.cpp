/*
 * Exercises the copy stage through the CopyEngineTest fixture: each test seeds the in-memory tree,
 * queues items with AddItem(source, target, error mode, overwrite mode), runs Copy(), then checks
 * the StageResult, file contents and attributes, the tally, the undo journal, observer notices and
 * exact log lines. Many tests snapshot the tree without the log first, call RollbackInstall
 * afterwards and expect the same tree, so every change the stage makes must be journalled. Fault
 * hooks on the file system inject Windows errors into chosen calls. Tests that run Copy twice
 * clear the journal and reset items and faults in between.
 */
#include "copy_engine_fixture.h"

namespace qvl {
namespace {

using testing::CopyEngineTest;

TEST_F(CopyEngineTest, CopiesSingleFilesIntoNewFoldersAndJournalsEachChange) {
    memory.AddFile(src + "\\a.exe", "A");
    memory.AddFile(src + "\\b.txt", "B");
    // With no third argument the item runs in error mode 1, as the logged "ERROR MODE 1" line
    // shows; the second item passes 0 to be lenient.
    AddItem(src + "\\a.exe", app + "\\a.exe");
    AddItem(src + "\\b.txt", app + "\\docs\\b.txt", 0);
    // Progress is switched on so that the observer's step count can be checked below.
    flags().progressShown = true;

    StageResult result = Copy();

    EXPECT_FALSE(result.Failed());
    EXPECT_FALSE(context.flags.restartRequested);
    EXPECT_EQ(memory.ContentOf(app + "\\a.exe"), "A");
    EXPECT_EQ(memory.ContentOf(app + "\\docs\\b.txt"), "B");
    EXPECT_EQ(tally().installedFiles,
              (std::vector<std::string>{app + "\\a.exe", app + "\\docs\\b.txt"}));
    // Folder creations are journalled in the order they happen, so the parent folder comes before
    // its "docs" child.
    std::vector<std::string> folders;
    for (const auto& made : Journalled<undo::FolderMade>())
        folders.push_back(made.path);
    EXPECT_EQ(folders, (std::vector<std::string>{app, app + "\\docs"}));
    // Placed files are journalled in the same order they are tallied.
    EXPECT_EQ(PlacedPaths(), tally().installedFiles);
    EXPECT_EQ(observer.progressSteps, 11);
    EXPECT_TRUE(
        Logged(" - Processing file (ERROR MODE 1): " + src + "\\a.exe<TO>" + app + "\\a.exe"));
    EXPECT_TRUE(Logged(" - Creating target folder: " + app));
    EXPECT_TRUE(Logged(" - File copied successfully"));
    // This line comes from the error-mode-0 item, whose copy result is not checked.
    EXPECT_TRUE(Logged(" - Unsure if successful copy - error mode is 0"));
}

// The stage's own lines around its items, and a plain item's, as written.
TEST_F(CopyEngineTest, TheStagesLinesAroundAPlainItem) {
    memory.AddFile(src + "\\a.exe", "A");
    AddItem(src + "\\a.exe", app + "\\a.exe");
    // ASSERT, so the exact log comparison only runs when the copy succeeded; the empty string is
    // the blank line that separates the stage's own lines from the item's lines.
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  " - VersionInfo object initiated",
                  " - Check to see if any files to copy already exist in the path the "
                  "user wants to install to",
                  " - Start looping through files to install",
                  "",
                  " - Processing file (ERROR MODE 1): " + src + "\\a.exe<TO>" + app + "\\a.exe",
                  " - Getting just the folder path and just the filename of the TARGET",
                  " - Getting just the folder path and just the filename of the SOURCE",
                  " - Starting Conditional Testing",
                  " - File is not a system file",
                  " - The target folder does not exist",
                  " - Creating target folder: " + app,
                  " - Copying file",
                  " - File copied successfully",
              }));
}

TEST_F(CopyEngineTest, AnExistingTargetInTheInstallationFolderStopsBeforeAnyCopy) {
    memory.AddFile(src + "\\a.exe", "new");
    memory.AddFile(src + "\\b.exe", "new b");
    memory.AddFile(app + "\\b.exe", "old b");
    AddItem(src + "\\a.exe", app + "\\a.exe");
    // The overwrite mode set here does not exempt b.exe: an existing target inside the
    // installation folder still stops the stage.
    AddItem(src + "\\b.exe", app + "\\b.exe", 1, 1); // OVERWRITE 1 is not exempt
    auto before = TreeWithoutLog();

    StageResult result = Copy();

    EXPECT_FALSE(result.Failed());
    // The stage reports success but requests a restart; nothing is copied and nothing is
    // journalled.
    EXPECT_TRUE(context.flags.restartRequested);
    EXPECT_EQ(TreeWithoutLog(), before);
    EXPECT_TRUE(journal.Empty());
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].messageNumber, 36);
    EXPECT_EQ(observer.notices[0].silentReturnText,
              "One or more of the files that need to be installed already exist in the target "
              "folder.");
}

TEST_F(CopyEngineTest, SilentLevelOneShowsNoNotice) {
    memory.AddFile(app + "\\a.exe", "old");
    AddItem(src + "\\a.exe", app + "\\a.exe");
    // Silent mode suppresses the notice but still requests the restart.
    run.silentLevel = SilentLevel::Silent;
    Copy();
    EXPECT_TRUE(context.flags.restartRequested);
    EXPECT_TRUE(observer.notices.empty());
}

// Both targets lie outside the installation folder and share a name, so the second backup collides
// with the first in backup folder 1 and is renamed a.dll1. The index lists each backup name,
// "<TO>" and the original path, ending in CRLF.
TEST_F(CopyEngineTest, OverwriteBacksUpIntoANumberedFolderAndRollbackPutsItBack) {
    memory.AddFile(src + "\\x\\a.dll", "new 1");
    memory.AddFile(src + "\\y\\a.dll", "new 2");
    memory.AddFile("D:\\Shared\\one\\a.dll", "old 1", fileattr::kReadOnly);
    memory.AddFile("D:\\Shared\\two\\a.dll", "old 2");
    memory.AddFile(app + "\\keep.txt", "kept");
    AddItem(src + "\\x\\a.dll", "D:\\Shared\\one\\a.dll", 1, 1);
    AddItem(src + "\\y\\a.dll", "D:\\Shared\\two\\a.dll", 1, 1);
    auto before = TreeWithoutLog();

    ASSERT_FALSE(Copy().Failed());

    const std::string backups = app + "\\OverwriteFileBackups";
    EXPECT_EQ(memory.ContentOf("D:\\Shared\\one\\a.dll"), "new 1");
    EXPECT_EQ(memory.ContentOf(backups + "\\1\\a.dll"), "old 1");
    EXPECT_EQ(memory.ContentOf(backups + "\\1\\a.dll1"), "old 2");
    EXPECT_EQ(memory.ContentOf(backups + "\\1\\ovindex.dat"),
              "a.dll<TO>D:\\Shared\\one\\a.dll\r\na.dll1<TO>D:\\Shared\\two\\a.dll\r\n");
    EXPECT_EQ(tally().overwriteCount, 2);
    EXPECT_EQ(tally().overwriteFolderNumber, 1);
    // The index file is made read-only, and both the backup root and the numbered folder are
    // hidden.
    EXPECT_TRUE(memory.GetAttributes(backups + "\\1\\ovindex.dat").attributes &
                fileattr::kReadOnly);
    EXPECT_TRUE(memory.GetAttributes(backups).attributes & fileattr::kHidden);
    EXPECT_TRUE(memory.GetAttributes(backups + "\\1").attributes & fileattr::kHidden);
    // The logged value 1 is the read-only attribute that the first original was given.
    EXPECT_TRUE(Logged(" - Original file attributes: 1"));
    EXPECT_TRUE(Logged(" - A file with that name already exists in the backup folder - renaming"));
    EXPECT_TRUE(Logged(" - Close overwrite index file"));

    // The rollback must remove the backups, index and folders and put back both originals with
    // their attributes.
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
    EXPECT_EQ(memory.ContentOf("D:\\Shared\\one\\a.dll"), "old 1");
    EXPECT_EQ(memory.ContentOf("D:\\Shared\\two\\a.dll"), "old 2");
}

// A replaced single file: a plain OVERWRITE 1 leaves the new file as its copy made it; only a
// patch gives it the old file's attributes back, and says so in the log.
TEST_F(CopyEngineTest, OnlyAPatchGivesAReplacedFileTheOldAttributes) {
    using Lines = std::vector<std::string>;
    // These attribute bits are logged as 35 (Windows values 1 + 2 + 32).
    const uint32_t old = fileattr::kReadOnly | fileattr::kHidden | fileattr::kArchive;
    const Lines replaced = {" - Change original file attribute to normal",
                            " - Original file attributes: 35"};
    const Lines copied = {" - Back up original file to OverwriteFileBackups folder",
                          " - Remove original file", " - Copying file",
                          " - File copied successfully"};
    // Each case uses its own target folder, named after its declared type. Runs share the
    // installation folder, so the second run backs up into folder #2.
    struct Case {
        const char* declaredType;
        int16_t overwriteMode;
        uint32_t attributes; // of the new file
        std::string decision;
        Lines backupFolder; // each run backs up into a numbered folder of its own
        Lines afterTheCopy; // up to the empty line that ends the item
    } cases[] = {
        {kTypeApplication,
         1,
         fileattr::kArchive,
         " - The file already exists but OverWrite mode is set to 1 so we're gonna overwrite it",
         {" - Make OverwriteFileBackups folder", " - OverwriteFileBackups folder created",
          " - Start OverwriteFileBackups index file in folder 1"},
         {""}},
        // A patch overwrites whatever its items say.
        {kTypePatch,
         0,
         old,
         " - The file already exists but this is a patch install so we're gonna overwrite it",
         {" - Make OverwriteFileBackups #2 folder", " - OverwriteFileBackups #2 folder created",
          " - Start OverwriteFileBackups index file in folder 2"},
         {" - Since this is a patch install, we're going to set the file attributes to match the "
          "overwritten file",
          " - File attributes to set: 35", " - Attributes set", ""}},
    };
    memory.AddFile(src + "\\a.dll", "new");
    memory.AddFolder(app); // where the backups go
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaredType);
        const std::string target = "D:\\Shared\\" + std::string(c.declaredType) + "\\a.dll";
        // The target is created afresh with the old attributes for each case.
        memory.AddFile(target, "old", old);
        // Clears the items so that each run copies only its own item.
        items.installItems.Clear();
        AddItem(src + "\\a.dll", target, 1, c.overwriteMode);
        run.declaredType = c.declaredType;
        // Counts the earlier runs' log lines so that only this run's lines are compared.
        const size_t before = LogLines().size();

        ASSERT_FALSE(Copy().Failed()) << LogText();

        EXPECT_EQ(memory.ContentOf(target), "new");
        // After a plain overwrite the new file has only the archive bit; the patch case restores
        // the old file's 35.
        EXPECT_EQ(memory.GetAttributes(target).attributes, c.attributes);
        Lines expected = {c.decision};
        for (const Lines* part : {&replaced, &c.backupFolder, &copied, &c.afterTheCopy})
            expected.insert(expected.end(), part->begin(), part->end());
        Lines lines = LogLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        // Finds the decision line, then compares exactly as many lines as expected. The window is
        // clamped to the end, so a short log fails the comparison instead of reading past it.
        const auto at = std::find(lines.begin(), lines.end(), c.decision);
        EXPECT_EQ(
            Lines(at, std::min(lines.end(), at + static_cast<std::ptrdiff_t>(expected.size()))),
            expected);
    }
}

TEST_F(CopyEngineTest, ASecondRunUsesTheNextBackupFolder) {
    // An existing folder 1 makes the stage pick folder 2 for this run's backups.
    memory.AddFolder(app + "\\OverwriteFileBackups\\1");
    memory.AddFile(src + "\\a.ini", "new");
    memory.AddFile("D:\\Other\\a.ini", "old");
    AddItem(src + "\\a.ini", "D:\\Other\\a.ini", 1, 1);
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(app + "\\OverwriteFileBackups\\2\\a.ini"), "old");
    EXPECT_TRUE(Logged(" - Make OverwriteFileBackups #2 folder"));
    EXPECT_TRUE(Logged(" - Start OverwriteFileBackups index file in folder 2"));
}

// Overwrite mode defaults to 0 here. Outside the installation folder an existing target is only
// skipped, unlike the stop-everything case inside it.
TEST_F(CopyEngineTest, OverwriteModeZeroKeepsAnExistingFileOutsideTheInstallationFolder) {
    memory.AddFile(src + "\\a.ini", "new");
    memory.AddFile("D:\\Other\\a.ini", "old");
    AddItem(src + "\\a.ini", "D:\\Other\\a.ini");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf("D:\\Other\\a.ini"), "old");
    EXPECT_TRUE(Logged(" - File already exists and Overwrite mode is 0 - file not overwritten"));
    EXPECT_TRUE(PlacedPaths().empty());
}

// A missing source in a lenient item is logged and skipped, and the next item still copies. The
// second run makes that item strict.
TEST_F(CopyEngineTest, MissingSourceIsSkippedForALenientItemAndFailsAStrictOne) {
    memory.AddFile(src + "\\a.exe", "A");
    AddItem(src + "\\a.exe", app + "\\a.exe");
    AddItem(src + "\\missing.txt", app + "\\missing.txt", 0);
    AddItem(src + "\\a.exe", app + "\\again.exe", 0);
    auto before = TreeWithoutLog();

    ASSERT_FALSE(Copy().Failed());
    EXPECT_TRUE(Logged(" - Unsure if successful copy - error mode is 0"));
    EXPECT_EQ(tally().installedFiles,
              (std::vector<std::string>{app + "\\a.exe", app + "\\again.exe"}));

    // Strict now: the run fails with message 37 and the journal holds exactly
    // what was placed before the failure.
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
    // Clears the first run's entries so that PlacedPaths below shows only the second run.
    journal.Clear();
    // Items are indexed from 1, so [2] is missing.txt, the second item added.
    items.installItems[2].errorMode = 1;
    StageResult result = Copy();
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.errorNumber, 2);
    EXPECT_TRUE(result.writeCriticalError);
    ASSERT_TRUE(result.notice);
    EXPECT_EQ(result.notice->messageNumber, 37);
    EXPECT_EQ(result.notice->silentReturnText, "An error occurred while trying to install.");
    // The failed copy's target is journalled too (before its copy started),
    // and is not there.
    EXPECT_EQ(PlacedPaths(), (std::vector<std::string>{app + "\\a.exe", app + "\\missing.txt"}));
    EXPECT_FALSE(memory.IsFile(app + "\\missing.txt"));
    EXPECT_FALSE(memory.IsFile(app + "\\again.exe"));
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
}

// Each fault is injected into a fresh run over the same three items. After each run, the loop
// clears the fault, rolls back, compares the tree with the snapshot, clears the journal and
// restores item 3's target for the next case.
TEST_F(CopyEngineTest, FaultsFailStrictItemsAndRollBackToTheStartingTree) {
    memory.AddFile(src + "\\one.txt", "1");
    memory.AddFile(src + "\\two.txt", "2");
    memory.AddFile(src + "\\three.txt", "3");
    memory.AddFile("D:\\Shared\\two.txt", "old two");
    AddItem(src + "\\one.txt", app + "\\sub\\one.txt");
    AddItem(src + "\\two.txt", "D:\\Shared\\two.txt", 1, 1);
    AddItem(src + "\\three.txt", app + "\\deep\\er\\three.txt");
    auto before = TreeWithoutLog();

    struct Fault {
        const char* what;
        // A hook sees every file-system call and returns an error to inject, or nullopt to let the
        // call proceed.
        std::function<std::optional<WinError>(const fakes::FaultInjectingFileSystem::Call&)> hook;
        WinError expected;
    };
    const std::string longFolder = app + "\\deep\\er";
    const Fault faults[] = {
        {"full disk on the third file",
         [](const auto& call) -> std::optional<WinError> {
             // Both the system copy and the plain byte copy are matched, so the fallback copy
             // fails too.
             if ((call.op == "Copy" || call.op == "CopyBytes") &&
                 call.path.find("three") != std::string::npos)
                 return winerr::kDiskFull;
             return std::nullopt;
         },
         winerr::kDiskFull},
        {"unwritable target folder",
         [longFolder](const auto& call) -> std::optional<WinError> {
             // rfind with position 0 is a prefix test: creating app\deep succeeds, but app\deep\er
             // or anything below it is refused. The rollback must then remove the app\deep folder
             // it left behind.
             if (call.op == "CreateFolder" && call.path.rfind(longFolder, 0) == 0)
                 return winerr::kAccessDenied;
             return std::nullopt;
         },
         winerr::kAccessDenied},
        {"a path longer than MAX_PATH",
         [](const auto& call) -> std::optional<WinError> {
             // Any call on a path of 260 or more characters fails, whatever the operation.
             if (call.path.size() >= 260) return winerr::kPathNotFound;
             return std::nullopt;
         },
         winerr::kPathNotFound},
        {"the backup cannot be written",
         [](const auto& call) -> std::optional<WinError> {
             // Writing the overwrite index fails, so item 2 fails after its backup has started.
             if (call.op == "WriteText" && call.path.find("ovindex") != std::string::npos)
                 return winerr::kDiskFull;
             return std::nullopt;
         },
         winerr::kDiskFull},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        if (std::string(fault.what).find("MAX_PATH") != std::string::npos)
            items.installItems[3].target = app + "\\deep\\" + std::string(250, 'x') + "\\t.txt";
        files.SetFault(fault.hook);
        StageResult result = Copy();
        // The fault is removed before the checks and the rollback, so the rollback's own calls are
        // not hit by it.
        files.SetFault({});
        ASSERT_TRUE(result.Failed());
        EXPECT_EQ(result.errorNumber, static_cast<int32_t>(fault.expected)) << LogText();
        RollbackInstall(context);
        EXPECT_EQ(TreeWithoutLog(), before);
        journal.Clear();
        items.installItems[3].target = app + "\\deep\\er\\three.txt";
    }
}

TEST_F(CopyEngineTest, AFileInUseIsParkedForTheRestartOnAMachineWideInstall) {
    memory.AddFile(src + "\\a.dll", "new");
    memory.AddFile("D:\\Other\\a.dll", "old");
    HoldOpen("D:\\Other\\a.dll");
    restart.shortNames["D:\\Other\\a.dll"] = "D:\\OTHER\\A.DLL";
    memory.AddFolder(app);
    AddItem(src + "\\a.dll", "D:\\Other\\a.dll", 1, 1);

    ASSERT_FALSE(Copy().Failed());

    const std::string parked = app + "\\qvlprocren1.dat";
    EXPECT_EQ(memory.ContentOf(parked), "new");
    ASSERT_EQ(restart.pendingMoves.size(), 1u);
    // No short name is registered for the parked file, so its long path is used.
    EXPECT_EQ(restart.pendingMoves[0].first, parked); // no short name: the long one
    EXPECT_EQ(restart.pendingMoves[0].second, "D:\\OTHER\\A.DLL");
    EXPECT_EQ(tally().installedFiles, std::vector<std::string>{"D:\\Other\\a.dll"});
    // The parked file is still tallied as installed, and the reboot setting is raised.
    EXPECT_EQ(tally().inUseCounter, 1);
    EXPECT_EQ(settings.reboot, 1);
    EXPECT_TRUE(Logged(" - File is IN USE!"));
    EXPECT_TRUE(Logged(" - Writing temp file to program path as: qvlprocren1.dat"));
    EXPECT_TRUE(Logged(" - Done processing this file"));
    ASSERT_EQ(Journalled<undo::FileParkedForRestart>().size(), 1u);
    // The parked move is journalled, and no QVLregisf.dat file is written into the installation
    // folder.
    EXPECT_FALSE(memory.IsFile(app + "\\QVLregisf.dat"));
}

TEST_F(CopyEngineTest, AFileInUseFailsAPerUserInstallWithoutTheCriticalBlock) {
    memory.AddFile(src + "\\a.dll", "new");
    memory.AddFile("D:\\Other\\a.dll", "old");
    HoldOpen("D:\\Other\\a.dll");
    memory.AddFolder(app);
    AddItem(src + "\\a.dll", "D:\\Other\\a.dll", 0, 1);
    // Install scope 2 turns the in-use case into a failure even though the item is lenient. No
    // critical block is set and nothing is parked.
    run.installScope = 2;
    StageResult result = Copy();
    ASSERT_TRUE(result.Failed());
    EXPECT_FALSE(result.writeCriticalError);
    EXPECT_TRUE(restart.pendingMoves.empty());
    RollbackInstall(context);
    EXPECT_EQ(memory.ContentOf("D:\\Other\\a.dll"), "old");
}

TEST_F(CopyEngineTest, UnresolvedFolderTokenSkipsALenientItemAndFailsAStrictOne) {
    // The target keeps an unresolved folder token. The lenient item is logged as not copied; the
    // strict version below fails with error number 255.
    AddItem(src + "\\a.exe", "<FOLDERNOTFOUND>\\a.exe", 0);
    ASSERT_FALSE(Copy().Failed());
    EXPECT_TRUE(Logged(" - ERROR: The folder could not be located - NOT copied."));
    items.installItems[1].errorMode = 1;
    StageResult result = Copy();
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.errorNumber, 255);
}

} // namespace
} // namespace qvl
