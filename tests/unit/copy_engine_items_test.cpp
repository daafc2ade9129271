/*
 * Behaviour tests of CopyEngine::CopyInstallItems through the fixture. They cover wildcard copies
 * and system files with version checks, registration, backups and 64-bit redirection. They also
 * cover system files in use, the uninstaller's own item and the number of file system calls a copy
 * costs. Most checks compare install log lines exactly, so the log text is part of what these
 * tests hold the engine to. Several tests end with RollbackInstall on the same context to check
 * what the rollback removes and what it leaves.
 */
#include "copy_engine_fixture.h"
#include "setup/engine/in_use.h"

namespace qvl {
namespace {

using testing::CopyEngineTest;

struct WildcardCopyTest : CopyEngineTest {
    WildcardCopyTest() {
        memory.AddFile(src + "\\tree\\b.txt", "b");
        memory.AddFile(src + "\\tree\\a.txt", "a", fileattr::kHidden);
        memory.AddFile(src + "\\tree\\notes.txt.bak", "bak");
        memory.AddFile(src + "\\tree\\image.png", "png");
        memory.AddFile(src + "\\tree\\Sub\\c.txt", "c");
        memory.AddFile(src + "\\tree\\sub\\deeper\\d.txt", "d");
        memory.AddFile(src + "\\tree\\apple\\e.txt", "e");
    }
    // Keeps the copy lines in log order, with their 14-character prefix " - Copy file: " cut off.
    std::vector<std::string> CopyLines() {
        std::vector<std::string> lines;
        for (const std::string& line : LogLines())
            if (line.rfind(" - Copy file: ", 0) == 0) lines.push_back(line.substr(14));
        return lines;
    }
};

// A folder's files come before its subfolders, and subfolders go in ascending order without regard
// to case, so apple precedes Sub. The hidden a.txt and notes.txt.bak are both copied.
TEST_F(WildcardCopyTest, RecursiveCopyGoesThroughFoldersInAscendingOrder) {
    AddItem(src + "\\tree\\*.txt<RECURSIVE>", app + "\\data");
    flags().progressShown = true;

    ASSERT_FALSE(Copy().Failed());

    const std::string from = src + "\\tree";
    const std::string to = app + "\\data";
    EXPECT_EQ(CopyLines(), (std::vector<std::string>{
                               from + "\\a.txt<TO>" + to + "\\a.txt",
                               from + "\\b.txt<TO>" + to + "\\b.txt",
                               from + "\\notes.txt.bak<TO>" + to + "\\notes.txt.bak",
                               from + "\\apple\\e.txt<TO>" + to + "\\apple\\e.txt",
                               from + "\\Sub\\c.txt<TO>" + to + "\\Sub\\c.txt",
                               from + "\\Sub\\deeper\\d.txt<TO>" + to + "\\Sub\\deeper\\d.txt",
                           }));
    EXPECT_FALSE(memory.IsFile(to + "\\image.png"));
    EXPECT_EQ(memory.ContentOf(to + "\\Sub\\deeper\\d.txt"), "d");
    // After the copy, item 1's target holds the target folder plus the source pattern.
    EXPECT_EQ(items.installItems[1].target, to + "\\*.txt");
    // The journal records each placed file in the same order as the tally lists it.
    EXPECT_EQ(PlacedPaths(), tally().installedFiles);
    EXPECT_EQ(tally().installedFiles.size(), 6u);
    EXPECT_EQ(observer.progressSteps, 11);
    EXPECT_TRUE(Logged(" - Multiple files detected to be copied RECURSIVELY"));
    EXPECT_TRUE(Logged(" - Creating target folder: " + to + "\\Sub\\deeper"));

    // The rollback removes every copied file and every created folder under the target.
    RollbackInstall(context);
    for (const auto& entry : Tree())
        EXPECT_EQ(entry.first.find(to), std::string::npos) << entry.first << " left behind";
}

TEST_F(WildcardCopyTest, NonRecursiveCopyTakesTheSourceFolderOnlyAndSkipsTheLog) {
    // The log lies in the folder being copied.
    const std::string folder = log.FilePath().substr(0, log.FilePath().rfind('\\'));
    memory.AddFile(folder + "\\image.png", "png");
    memory.AddFile(folder + "\\Sub\\c.txt", "c");
    AddItem(folder + "\\*.*", app + "\\*.*");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_TRUE(memory.IsFile(app + "\\image.png"));
    // Without RECURSIVE, the Sub folder is not copied.
    EXPECT_FALSE(memory.IsFolder(app + "\\Sub"));
    EXPECT_FALSE(memory.IsFile(app + "\\" + log.FileName()));
    EXPECT_TRUE(Logged(" - Multiple files detected to be copied (non-recursive)"));
}

// A wildcard target that already exists inside the installation folder stops the copy without
// failing the stage. The install is rolled back, a restart is requested and notice 36 is shown;
// the item's target is not rewritten.
TEST_F(WildcardCopyTest, AFileAlreadyInTheInstallationFolderRollsBackAndAsksToStartOver) {
    memory.AddFile(app + "\\data\\b.txt", "theirs");
    AddItem(src + "\\tree\\*.txt<RECURSIVE>", app + "\\data");
    // The snapshot leaves out the log, which the rollback keeps while it grows.
    auto before = TreeWithoutLog();

    ASSERT_FALSE(Copy().Failed());

    EXPECT_TRUE(context.flags.restartRequested);
    EXPECT_TRUE(Logged(" - File: " + app +
                       "\\data\\b.txt already exists in program folder - we're going to abort "
                       "and bring up message."));
    EXPECT_EQ(TreeWithoutLog(), before);
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].messageNumber, 36);
    EXPECT_EQ(items.installItems[1].target, app + "\\data");
}

// Outside the installation folder, an existing file is kept untouched and the others are copied.
// One notice is shown, and no restart is asked for.
TEST_F(WildcardCopyTest, FilesExistingOutsideTheInstallationFolderAreKeptWithANotice) {
    memory.AddFile("D:\\Shared\\b.txt", "theirs");
    AddItem(src + "\\tree\\*.txt", "D:\\Shared\\*.txt");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_FALSE(context.flags.restartRequested);
    EXPECT_EQ(memory.ContentOf("D:\\Shared\\b.txt"), "theirs");
    EXPECT_EQ(memory.ContentOf("D:\\Shared\\a.txt"), "a");
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].text.rfind("Important notice: The program is still", 0), 0u);
}

// In a patch, the existing b.txt goes to OverwriteFileBackups\1 before it is replaced, and its
// attributes are put back on the new file. 33 is read-only (1) plus archive (32). a.txt was not
// present and is logged as a patch copy.
TEST_F(WildcardCopyTest, APatchReplacesExistingFilesWithBackupsAndKeepsTheirAttributes) {
    run.declaredType = kTypePatch;
    memory.AddFile(app + "\\b.txt", "old b", fileattr::kReadOnly | fileattr::kArchive);
    AddItem(src + "\\tree\\*.txt", app + "\\*.txt");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(app + "\\b.txt"), "b");
    EXPECT_EQ(memory.ContentOf(app + "\\OverwriteFileBackups\\1\\b.txt"), "old b");
    EXPECT_EQ(memory.GetAttributes(app + "\\b.txt").attributes,
              fileattr::kReadOnly | fileattr::kArchive);
    EXPECT_TRUE(Logged(" - File attributes to set: 33"));
    EXPECT_TRUE(Logged(" - Attributes set"));
    EXPECT_TRUE(Logged(" - Patch Copy file: " + src + "\\tree\\a.txt<TO>" + app + "\\a.txt"));
}

struct SystemFileFixture : testing::CopyEngineFixture {
    const std::string system = "C:\\WINDOWS\\system32";
    SystemFileFixture() {
        memory.AddFolder(app);
        memory.AddFile(src + "\\x.ocx", "new ocx");
        versions.Set(src + "\\x.ocx", 2, 0, 0, 0);
    }
    // The item's lines from the copy engine's decision to the empty line that ends the item.
    std::vector<std::string> ItemLines() {
        const std::vector<std::string> lines = LogLines();
        auto from = std::find(lines.begin(), lines.end(), " - File is a system file");
        return {from, std::find(from, lines.end(), "")};
    }
};
struct SystemFileTest : ::testing::Test, SystemFileFixture {};

// Each way through a system file, line for line as the log shows it.
TEST(SystemFileLog, EachWayThroughItsLines) {
    using Lines = std::vector<std::string>;
    // Lines shared by every case where the system file is already present, up to reading its
    // version.
    const Lines present = {" - The system file already exists",
                           " - Getting source file version info", " - Source version: 2.0.0.0",
                           " - Getting file version info on already existing file"};
    // The present file's version against the source's 2.0.0.0.
    const auto compared = [](int major) {
        const std::string m = std::to_string(major);
        return Lines{" - Target version: " + m + ".0.0.0", " - Source version compare: 2000",
                     " - Target version compare: " + m + "000"};
    };
    const Lines newer = {" - The source version is greater than the one already existing"};
    const Lines replacing = {" - Get existing file attributes",
                             " - Set existing file attribute to normal",
                             " - Make SystemFileBackups folder",
                             " - SystemFileBackups folder created",
                             " - Make SystemFileBackups #1 folder",
                             " - SystemFileBackups #1 folder created",
                             " - Copy the existing file to the SystemFileBackups folder"};
    const Lines replaced = {" - Delete the existing file", " - Copy the source file to target",
                            " - Set the file attributes of the target to match the file that "
                            "already existed"};
    const std::string notRegistrable = " - File registration failed but this is OK for this file "
                                       "because the file is not self-registration capable";
    // Every expected block starts with the system file line, followed by the given parts in order.
    const auto join = [](std::initializer_list<Lines> parts) {
        Lines all = {" - File is a system file"};
        for (const Lines& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // A newer source replacing the file in the 32-bit system folder, up to its registration.
    const Lines replacedIn32BitFolder = join({present,
                                              compared(1),
                                              newer,
                                              {" - Unregister existing file (32-bit)"},
                                              replacing,
                                              replaced});
    // Takes the lines by value, so the shared replacedIn32BitFolder stays unchanged for the next
    // case.
    const auto followedBy = [](Lines lines, const Lines& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // kNoFile leaves the system folder without x.ocx; kNoVersion puts a file there with no version
    // entry.
    constexpr int kNoFile = -1, kNoVersion = 0;
    struct Case {
        const char* name;
        int present; // the major version of the file already there, or kNoFile, kNoVersion
        std::function<void(SystemFileFixture&)> arrange;
        std::string target;
        Lines lines;
    };
    const auto nothingMore = [](SystemFileFixture&) {};
    // A newer source unregisters the present file, backs it up to SystemFileBackups #1, replaces
    // it and registers the new file. A file that cannot self-register is still accepted.
    const Case cases[] = {
        {"new, registers", kNoFile,
         [](SystemFileFixture& f) { f.components.registering.insert(f.system + "\\x.ocx"); },
         "\\x.ocx",
         join({{" - File does not already exist in system folder", " - Copying file",
                " - Register the file (32-bit)", " - File registration succeeded"}})},
        {"new, not registrable", kNoFile, nothingMore, "\\x.ocx",
         join({{" - File does not already exist in system folder", " - Copying file",
                " - Register the file (32-bit)", notRegistrable}})},
        {"no source version", kNoVersion,
         [](SystemFileFixture& f) { f.versions.Remove(f.src + "\\x.ocx"); }, "\\x.ocx",
         join({{" - The system file already exists", " - Getting source file version info",
                " - Cannot get version info for the source file...file NOT copied!!!"}})},
        {"no present version", kNoVersion, nothingMore, "\\x.ocx",
         join({present, {" - Cannot get version info for the target file...file NOT copied!!!"}})},
        {"same version", 2, nothingMore, "\\x.ocx",
         join({present, compared(2), {" - The file versions are the same so don't copy"}})},
        {"older source", 3, nothingMore, "\\x.ocx",
         join({present,
               compared(3),
               {" - The source is older than the already existing file - don't copy"}})},
        {"newer source replaces", 1, nothingMore, "\\x.ocx",
         followedBy(replacedIn32BitFolder, {" - Register the file (32-bit)", notRegistrable,
                                            " - Done processing this file"})},
        {"newer source that will not register: the old file comes back", 1,
         [](SystemFileFixture& f) {
             // The present file registers. Copying the new source then marks the target as
             // hanging, so registering the new file fails, and so does registering the restored
             // file at the same path.
             const std::string target = f.system + "\\x.ocx";
             f.components.registering.insert(target);
             // The fault only watches the calls: it returns no error, so the copy itself succeeds.
             f.files.SetFault([&f, target](const fakes::FaultInjectingFileSystem::Call& call)
                                  -> std::optional<WinError> {
                 if (call.op == "Copy" && call.path == f.src + "\\x.ocx")
                     f.components.hanging.insert(target);
                 return std::nullopt;
             });
         },
         "\\x.ocx",
         followedBy(
             replacedIn32BitFolder,
             {" - Register the file (32-bit)",
              " - Registration failed but the original file WAS originally registered - there "
              "is a problem so we'll try to restore the original file from the backup",
              " - Set the target file attribute to normal", " - Delete the target file",
              " - Copy the original existing file from the SystemFileBackups folder back to the "
              "target folder",
              " - Delete the original existing file from the SystemFileBackups folder",
              " - Set the file attributes back to the original attributes",
              " - Try to register the restored file", " - Register the file (32-bit)",
              " - Registration failed again - this means that the file which was originally "
              "registered on the system is no longer registered...this isn't good",
              " - Original file may be corrupt. Display message to user and then continue "
              "installation"})},
        {"64-bit folder on 32-bit Windows", kNoFile, nothingMore, "<SYSTEMFOLDER64BIT>\\x.ocx",
         join({{" - This system file needs to go in 64-bit system folder",
                " - This OS is only 32-bit and thus this file cannot go to the 64-bit system "
                "folder as it doesn't exist!"}})},
        {"newer source in the 64-bit folder", 1,
         [](SystemFileFixture& f) {
             // Switches to 64-bit Windows and provides regsvr32.exe in the system folder for the
             // 64-bit registration.
             f.machine().is64BitWindows = true;
             f.memory.AddFile(f.system + "\\regsvr32.exe", "prog");
         },
         "<SYSTEMFOLDER64BIT>\\x.ocx",
         join({{" - This system file needs to go in 64-bit system folder",
                " - Turning off 64-bit file system redirection",
                " - 64-bit file system redirection turned off successfully"},
               present,
               compared(1),
               newer,
               {" - Unregister existing file (64-bit)"},
               replacing,
               {" - Add 64-bit flag so uninstaller knows it's a 64-bit file"},
               replaced,
               {" - Register the file (64-bit)", " - File registration succeeded",
                " - Done processing this file",
                // after the last item, the copy's redirection comes back
                " - Previously a system file turned off 64-bit file system redirection so it "
                "must be re-enabled",
                " - 64-bit file system redirection turned back on successfully"}})},
    };
    // Each case gets a fresh fixture. The present file is added unless the case says kNoFile, and
    // it gets a version only for a positive major. A target starting with < is passed on as a
    // token rather than joined to the system folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemFileFixture f;
        if (c.present != kNoFile) f.memory.AddFile(f.system + "\\x.ocx", "old");
        if (c.present > 0) f.versions.Set(f.system + "\\x.ocx", uint16_t(c.present), 0, 0, 0);
        c.arrange(f);
        const std::string target = c.target.starts_with("<") ? c.target : f.system + c.target;
        f.AddItem(f.src + "\\x.ocx", target);
        // The copy must not fail in any case; the log text is printed to help read a failing one.
        ASSERT_FALSE(f.Copy().Failed()) << f.LogText();
        EXPECT_EQ(f.ItemLines(), c.lines);
    }
}

// A new system file is copied and registered through DllRegisterServer with a 10000 ms limit. It
// is not listed among installed files, and the rollback leaves it in place.
TEST_F(SystemFileTest, ANewSystemFileIsCopiedAndRegisteredButNotListed) {
    components.registering.insert(system + "\\x.ocx");
    AddItem(src + "\\x.ocx", system + "\\x.ocx");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(system + "\\x.ocx"), "new ocx");
    EXPECT_TRUE(tally().installedFiles.empty());
    EXPECT_EQ(components.calls,
              std::vector<std::string>{"DllRegisterServer " + system + "\\x.ocx"});
    EXPECT_EQ(components.lastTimeoutMs, 10000u);
    EXPECT_TRUE(Logged(" - File registration succeeded"));
    RollbackInstall(context);
    EXPECT_TRUE(memory.IsFile(system + "\\x.ocx")); // shared files stay
}

TEST_F(SystemFileTest, VersionsDecideWhetherThePresentFileIsReplaced) {
    struct Row {
        std::optional<std::array<uint16_t, 4>> present;
        bool replaced;
        const char* line;
    };
    const Row rows[] = {
        {std::array<uint16_t, 4>{2, 0, 0, 0}, false,
         " - The file versions are the same so don't copy"},
        {std::array<uint16_t, 4>{3, 0, 0, 0}, false,
         " - The source is older than the already existing file - don't copy"},
        {std::nullopt, false,
         " - Cannot get version info for the target file...file NOT copied!!!"},
        {std::array<uint16_t, 4>{1, 9, 0, 0}, true,
         " - The source version is greater than the one already existing"},
    };
    AddItem(src + "\\x.ocx", system + "\\x.ocx");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        memory.AddFile(system + "\\x.ocx", "old ocx", fileattr::kArchive | fileattr::kSystem);
        versions.Remove(system + "\\x.ocx");
        if (row.present)
            versions.Set(system + "\\x.ocx", (*row.present)[0], (*row.present)[1],
                         (*row.present)[2], (*row.present)[3]);
        ASSERT_FALSE(Copy().Failed());
        EXPECT_TRUE(Logged(row.line));
        EXPECT_EQ(memory.ContentOf(system + "\\x.ocx"), row.replaced ? "new ocx" : "old ocx");
        // The backup count is 1 only in the row that replaced the file.
        EXPECT_EQ(tally().systemBackupCount, row.replaced ? 1 : 0);
    }
    EXPECT_EQ(memory.ContentOf(app + "\\SystemFileBackups\\1\\x.ocx"), "old ocx");
    EXPECT_EQ(memory.GetAttributes(system + "\\x.ocx").attributes,
              fileattr::kArchive | fileattr::kSystem);
    EXPECT_TRUE(memory.GetAttributes(app + "\\SystemFileBackups").attributes & fileattr::kHidden);
    EXPECT_EQ(tally().systemBackupFolderNumber, 1);
}

// The old file is registered, and copying the new source marks the target as hanging, so
// registering the new file fails. The engine restores the backup, removes it and leaves the backup
// count at 0. It then retries the registration, which fails again at the same path, and shows one
// error notice while the install goes on.
TEST_F(SystemFileTest, AFailedRegistrationOfAFileThatWasRegisteredBringsTheOldFileBack) {
    memory.AddFile(system + "\\x.ocx", "old ocx");
    versions.Set(system + "\\x.ocx", 1, 0, 0, 0);
    components.registering.insert(system + "\\x.ocx");
    // The old file unregisters; the new one hangs in its entry point.
    files.SetFault(
        [&](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "Copy" && call.path == src + "\\x.ocx")
                components.hanging.insert(system + "\\x.ocx");
            return std::nullopt;
        });
    AddItem(src + "\\x.ocx", system + "\\x.ocx");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(system + "\\x.ocx"), "old ocx");
    EXPECT_FALSE(memory.IsFile(app + "\\SystemFileBackups\\1\\x.ocx"));
    EXPECT_EQ(tally().systemBackupCount, 0);
    EXPECT_TRUE(Logged(" - Registration failed but the original file WAS originally registered - "
                       "there is a problem so we'll try to restore the original file from the "
                       "backup"));
    EXPECT_TRUE(Logged(" - Registration failed again - this means that the file which was "
                       "originally registered on the system is no longer registered...this isn't "
                       "good"));
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].text,
              "ERROR: A serious problem occurred!  The SYSTEM file: " + system +
                  "\\x.ocx may be corrupted! Installation will "
                  "now continue!");
}

// On 64-bit Windows, the 64-bit token turns redirection off for x.ocx, and the ordinary a.txt item
// that follows brings it back, so the calls are Disable then Revert. With a 32-bit component host,
// the registration runs regsvr32.exe /s on the file.
TEST_F(SystemFileTest, SixtyFourBitTokensSwitchRedirectionAndTheNextItemRestoresIt) {
    machine().is64BitWindows = true;
    components.is64 = false; // a 32-bit setup: 64-bit components go to regsvr32.exe
    memory.AddFile(system + "\\regsvr32.exe", "prog");
    memory.AddFile(src + "\\a.txt", "a");
    AddItem(src + "\\x.ocx", "<SYSTEMFOLDER64BIT>\\x.ocx");
    AddItem(src + "\\a.txt", app + "\\a.txt");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(redirection.calls, (std::vector<std::string>{"Disable", "Revert"}));
    EXPECT_EQ(components.calls,
              std::vector<std::string>{system + "\\regsvr32.exe /s \"" + system + "\\x.ocx\""});
    EXPECT_TRUE(Logged(" - Register the file (64-bit)"));
    EXPECT_TRUE(Logged(" - 64-bit file system redirection turned back on successfully"));
}

// On 32-bit Windows, the 64-bit target is logged and skipped without touching redirection.
TEST_F(SystemFileTest, ASixtyFourBitTargetOnThirtyTwoBitWindowsIsNotInstalled) {
    AddItem(src + "\\x.ocx", "<SYSTEMFOLDER64BIT>\\x.ocx");
    ASSERT_FALSE(Copy().Failed());
    EXPECT_TRUE(Logged(" - This OS is only 32-bit and thus this file cannot go to the 64-bit "
                       "system folder as it doesn't exist!"));
    EXPECT_TRUE(redirection.calls.empty());
}

// When turning redirection off fails, the stage fails with error number 250.
TEST_F(SystemFileTest, AFailingRedirectionSwitchFailsTheInstallation) {
    machine().is64BitWindows = true;
    redirection.disableWorks = false;
    AddItem(src + "\\x.ocx", "<SYSTEMFOLDER64BIT>\\x.ocx");
    StageResult result = Copy();
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.errorNumber, 250);
}

// Deletes in the system folder are refused, so both files count as in use. The engine writes the
// uninstaller resource as QVLExtraProc.exe and lists both targets with CRLF in QVLregisf.dat. It
// parks each new file as a numbered qvlprocren file, with y.ocx as 2, and asks for two restart
// moves. It sets one RunOnce command, journalled as one key and one value.
TEST_F(SystemFileTest, TwoSystemFilesInUseWithoutUninstallerWriteTheHelperAndRunOnceOnce) {
    resources.resources[rcdata::kUninstaller] = {'M', 'Z'};
    memory.AddFile(src + "\\y.ocx", "new y");
    versions.Set(src + "\\y.ocx", 2, 0, 0, 0);
    for (const char* name : {"\\x.ocx", "\\y.ocx"}) {
        memory.AddFile(system + name, "old");
        versions.Set(system + name, 1, 0, 0, 0);
        AddItem(src + name, system + name);
    }
    files.SetFault(
        [&](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "Delete" && call.path.rfind(system, 0) == 0)
                return winerr::kAccessDenied;
            return std::nullopt;
        });
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(app + "\\QVLregisf.dat"),
              system + "\\x.ocx\r\n" + system + "\\y.ocx\r\n");
    EXPECT_EQ(memory.ContentOf(app + "\\QVLExtraProc.exe"), "MZ");
    EXPECT_EQ(memory.ContentOf(app + "\\qvlprocren2.dat"), "new y");
    EXPECT_EQ(restart.pendingMoves.size(), 2u);
    EXPECT_TRUE(Logged(" - Call InUseProcess (32-bit)"));
    // ReadValue stores what it read, so LastRead then holds the RunOnce command line with the
    // helper quoted and the installation folder after /PROCREG:.
    registryHelpers.ReadValue(regroot::kCurrentUser, kRunOnceKey, kRunOnceValue);
    EXPECT_EQ(std::get<std::string>(registryHelpers.LastRead().value),
              "\"" + app + "\\QVLExtraProc.exe\" /PROCREG:" + app);
    EXPECT_EQ(Journalled<undo::RegistryChange>().size(), 2u); // the key and the value

    // The rollback drops the parked files, the lists and the RunOnce command.
    RollbackInstall(context);
    EXPECT_FALSE(memory.IsFile(app + "\\qvlprocren1.dat"));
    EXPECT_FALSE(memory.IsFile(app + "\\QVLregisf.dat"));
    EXPECT_FALSE(registryHelpers.ValueExists(regroot::kCurrentUser, kRunOnceKey, kRunOnceValue));
}

// The uninstaller's item is a temporary copy of version 1.2.0.0. Its target equals the uninstaller
// path set in the context, which is what the engine's "This is the uninstall file" line reacts to.
struct UninstallerItemFixture : testing::CopyEngineFixture {
    const std::string temp = "C:\\TEMP\\Uninstall-Demo.exe";
    const std::string placed = app + "\\Uninstall-Demo.exe";
    UninstallerItemFixture() {
        context.settings.uninstallerName = "Uninstall-Demo.exe";
        context.paths.uninstallerPath = placed;
        memory.AddFile(temp, "new uninstaller");
        versions.Set(temp, 1, 2, 0, 0);
        AddItem(temp, placed);
    }
};
struct UninstallerItemTest : ::testing::Test, UninstallerItemFixture {};

// The uninstaller's item, line for line: placed, kept, or replaced after its backup.
TEST(UninstallerItemLog, EachWayThroughItsLines) {
    using Lines = std::vector<std::string>;
    // Lines when an uninstaller is already present, up to reading its version.
    const Lines present = {" - Uninstall file already exists",
                           " - Getting version info of the SOURCE Uninstall file",
                           " - Source version: 1.2.0.0",
                           " - Getting version info of the already existing Uninstall file"};
    struct Case {
        const char* name;
        std::optional<std::array<uint16_t, 4>> presentVersion; // none: no uninstaller there
        Lines lines;
    } cases[] = {
        {"none there",
         std::nullopt,
         {" - Uninstall file does not already exist",
          " - Copy the source Uninstall file to the target",
          " - Uninstall file copied successfully"}},
        {"the same version",
         std::array<uint16_t, 4>{1, 2, 0, 0},
         {" - Target version: 1.2.0.0", " - Source version compare: 1200",
          " - Target version compare: 1200",
          " - They are the same versions - don't copy this file"}},
        {"a newer one",
         std::array<uint16_t, 4>{1, 10, 0, 0},
         {" - Target version: 1.10.0.0", " - Source version compare: 10200",
          " - Target version compare: 11000",
          " - The source is older than the already existing file - don't copy"}},
        {"an older one",
         std::array<uint16_t, 4>{1, 1, 0, 0},
         {" - Target version: 1.1.0.0", " - Source version compare: 1200",
          " - Target version compare: 1100",
          " - The source Uninstall file is a greater version than the already existing one",
          " - Back up the already existing Uninstall file",
          " - Set file attributes of already existing Uninstall file to normal",
          " - Delete the already existing Uninstall file",
          " - Copy the source Uninstall file to the target",
          " - Uninstall file copied successfully"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallerItemFixture f;
        Lines expected = {" - This is the uninstall file",
                          " - Check to see if uninstall file already exists"};
        if (c.presentVersion) {
            f.memory.AddFile(f.placed, "present uninstaller");
            const auto& v = *c.presentVersion;
            f.versions.Set(f.placed, v[0], v[1], v[2], v[3]);
            expected.insert(expected.end(), present.begin(), present.end());
        }
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back(" - Removing source uninstall file");
        ASSERT_FALSE(f.Copy().Failed()) << f.LogText();
        const Lines lines = f.LogLines();
        const auto from = std::find(lines.begin(), lines.end(), expected.front());
        EXPECT_EQ(Lines(from, std::find(from, lines.end(), "")), expected);
    }
}

// A missing uninstaller is placed and the temporary copy removed. The uninstaller is not listed
// among installed files.
TEST_F(UninstallerItemTest, PlacesAMissingUninstallerAndRemovesTheTemporaryCopy) {
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(placed), "new uninstaller");
    EXPECT_FALSE(memory.IsFile(temp));
    EXPECT_TRUE(tally().installedFiles.empty());
    EXPECT_TRUE(Logged(" - Uninstall file copied successfully"));
}

TEST_F(UninstallerItemTest, ReplacesOnlyAnOlderUninstaller) {
    memory.AddFile(placed, "old uninstaller");
    // The existing-file check skips the uninstaller slot.
    versions.Set(placed, 1, 10, 0, 0);
    ASSERT_FALSE(Copy().Failed());
    EXPECT_FALSE(context.flags.restartRequested);
    EXPECT_EQ(memory.ContentOf(placed), "old uninstaller");
    EXPECT_TRUE(Logged(" - The source is older than the already existing file - don't copy"));
    EXPECT_TRUE(Logged(" - Source version compare: 10200"));
    EXPECT_TRUE(Logged(" - Target version compare: 11000"));
    EXPECT_FALSE(memory.IsFile(temp));

    memory.AddFile(temp, "newer uninstaller");
    versions.Set(temp, 2, 0, 0, 0);
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(placed), "newer uninstaller");
}

// Many small files are the slow case: each new file costs one system call
// (the copy that also tells an existing target apart), each folder a few.
TEST_F(CopyEngineTest, AWildcardCopyMakesOneFileSystemCallPerNewFile) {
    // Five folders of twenty one-byte files give 100 copies and 6 listings, one for the root and
    // one per subfolder. At most 8 × 6 + 10 = 58 other calls are allowed.
    constexpr int kFolders = 5, kFilesPerFolder = 20;
    for (int folder = 0; folder < kFolders; ++folder)
        for (int file = 0; file < kFilesPerFolder; ++file)
            memory.AddFile(src + "\\many\\f" + std::to_string(folder) + "\\" +
                               std::to_string(file) + ".dat",
                           "x");
    memory.AddFolder(app);
    AddItem(src + "\\many\\*.*<RECURSIVE>", app);
    // Counts only the calls made by the copy, not those of the set-up above.
    size_t before = files.Calls().size();

    ASSERT_FALSE(Copy().Failed());

    const auto& calls = files.Calls();
    size_t copies = 0, listings = 0, others = 0;
    for (size_t i = before; i < calls.size(); ++i)
        (calls[i].op == "Copy" ? copies : calls[i].op == "FindFiles" ? listings : others) += 1;
    EXPECT_EQ(copies, static_cast<size_t>(kFolders * kFilesPerFolder));
    // The search for subfolders lists each folder once, and the copy takes
    // the files it saw there rather than listing the tree again.
    EXPECT_EQ(listings, static_cast<size_t>(kFolders + 1));
    // Folder tests and creations: a handful per folder, none per file.
    EXPECT_LE(others, static_cast<size_t>(8 * (kFolders + 1) + 10));
    EXPECT_EQ(tally().installedFiles.size(), static_cast<size_t>(kFolders * kFilesPerFolder));
    // Their sizes go on to the Add/Remove Programs entry.
    EXPECT_EQ(tally().placedSizes.size(), tally().installedFiles.size());
    // f3\7.dat holds the one byte x.
    EXPECT_EQ(tally().placedSizes.at(app + "\\f3\\7.dat"), 1u);
}

// A folder whose listing failed during the search for subfolders (an error
// the item's mode lets pass) is listed again when its turn comes.
TEST_F(CopyEngineTest, AFolderTheSearchCouldNotListIsListedAgainAtItsTurn) {
    memory.AddFile(src + "\\tree\\a\\one.dat", "1");
    memory.AddFile(src + "\\tree\\b\\two.dat", "22");
    memory.AddFolder(app);
    // Error mode 0 on the item lets the listing error pass instead of failing the copy.
    AddItem(src + "\\tree\\*.*<RECURSIVE>", app, 0);
    int listingsOfB = 0;
    // Every listing of exactly tree\b\*.* is refused and counted; all other calls pass.
    files.SetFault([&](const auto& call) -> std::optional<WinError> {
        if (call.op != "FindFiles" || call.path != src + "\\tree\\b\\*.*") return std::nullopt;
        ++listingsOfB;
        return winerr::kAccessDenied;
    });

    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(app + "\\a\\one.dat"), "1");
    EXPECT_EQ(memory.ContentOf(app + "\\b\\two.dat"), "22");
    // That exact listing happens once, yet b's file arrives with its size of 2 bytes, so the
    // listing at b's turn does not repeat this call.
    EXPECT_EQ(listingsOfB, 1);
    EXPECT_EQ(tally().placedSizes.at(app + "\\b\\two.dat"), 2u);
}

} // namespace
} // namespace qvl
