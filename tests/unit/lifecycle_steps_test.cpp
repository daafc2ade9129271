// The running-process check, the restore point, the already-installed refusal, the run
// programs with the manifest level, the finishing actions and the patch hook.

#include <gtest/gtest.h>

#include "fakes/fake_file_versions.h"
#include "fakes/fake_lifecycle_services.h"
#include "fakes/fake_shell_folders.h"
#include "fakes/recording_step_log.h"
#include "install_fixture.h"
#include "setup/base/program_commands.h"
#include "setup/engine/rollback.h"
#include "setup/steps/already_installed.h"
#include "setup/steps/finishing.h"
#include "setup/steps/non_admin_install.h"
#include "setup/steps/patch_stage.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/process_matching.h"
#include "setup/steps/restore_point_stage.h"
#include "setup/steps/run_programs_stage.h"
#include "setup/steps/running_processes_stage.h"

#include <algorithm>

namespace qvl {
namespace {

using Lines = std::vector<std::string>;

// Mode 0 matches one exact path without regard to case. Mode -1 matches a folder and everything
// below it on a backslash boundary, so C:\App takes ids 10 and 12 but not C:\Apps. Entries flagged
// true are never matched. On xp64 a bare name like app.exe also matches by file name, except
// setup's own name.
TEST(ProcessMatcher, MatchesByModeAndOnXp64ByBareName) {
    const std::vector<RunningProcess> listed = {{"C:\\App\\app.exe", 10},
                                                {"C:\\Apps\\other.exe", 11},
                                                {"c:\\app\\sub\\helper.exe", 12},
                                                {"app.exe", 13},
                                                {"SETUP.EXE", 14},
                                                // setup run from inside the folder, and its starter
                                                {"C:\\App\\setup.exe", 15, true},
                                                {"C:\\App\\launcher.exe", 16, true}};
    struct Case {
        const char* name;
        std::string path;
        int mode;
        bool xp64;
        std::vector<uint32_t> ids;
    } cases[] = {
        {"exact, any case", "C:\\APP\\APP.EXE", 0, false, {10}},
        // A folder matches on a path boundary: C:\App is not C:\Apps.
        {"folder", "C:\\App", -1, false, {10, 12}},
        {"folder with backslash", "C:\\App\\", -1, false, {10, 12}},
        {"folder below", "C:\\APP\\Sub", -1, false, {12}},
        {"no folder matches nothing", "", -1, false, {}},
        {"bare name only on xp64", "C:\\App\\app.exe", 0, true, {10, 13}},
        {"setup's own name never", "D:\\Setup.exe", 0, true, {}},
        {"nothing", "C:\\None\\x.exe", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh matcher per case, so Matched() holds only this case's hits, in listed order.
        // MatchProcesses returns their count.
        ProcessMatcher matcher(listed, c.xp64);
        EXPECT_EQ(matcher.MatchProcesses(c.path, c.mode), static_cast<int>(c.ids.size()));
        std::vector<uint32_t> ids;
        for (const RunningProcess& p : matcher.Matched())
            ids.push_back(p.id);
        EXPECT_EQ(ids, c.ids);
    }
}

// Counts how often the stage asks to end programs and gives the preset answer. Notices still go to
// the recording base.
struct AnsweringObserver : fakes::RecordingObserver {
    bool answer = true;
    int questions = 0;
    bool AskEndRunningPrograms(bool) override {
        ++questions;
        return answer;
    }
};

// A patch install declared as an upgrade, whose previous folder is the program folder, with
// demo.exe running from it and explorer.exe elsewhere. The log is opened here so the tests can
// read what the stage writes.
struct RunningProcessTest : ::testing::Test, testing::InstallFixture {
    fakes::FakeLifecycle lifecycle;
    PreviousInstall previous;
    RunningProcessStage stage{lifecycle.processes, lifecycle.waiting};

    RunningProcessTest() {
        run.installType = kTypePatch;
        run.declaredType = kTypeWithUpgrade;
        previous.previousFolder = install.programPath;
        context.previous = &previous;
        EXPECT_TRUE(log.Open(
            "Demo", {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder}));
        lifecycle.processes.running = {{"C:\\Windows\\explorer.exe", 4},
                                       {install.programPath + "\\demo.exe", 7}};
    }
};

// At the silent level id 7 is ended without a question, followed by one 8000 pause. The log text
// is matched exactly as the stage writes it.
TEST_F(RunningProcessTest, SilentRunsEndTheProgramsWithoutAsking) {
    run.silentLevel = SilentLevel::Silent;
    EXPECT_FALSE(stage.CheckRunningProcesses(context).Failed());
    EXPECT_EQ(lifecycle.processes.ended, std::vector<uint32_t>{7});
    EXPECT_EQ(lifecycle.waiting.pauses, std::vector<uint32_t>{8000});
    const std::string text = LogText();
    EXPECT_NE(text.find(" - Inteferring Process: One or more files in: " + install.programPath),
              std::string::npos);
    EXPECT_NE(text.find(" - Processes killed successfully - now continuing"), std::string::npos);
}

// The answer decides, and the log says what was found and what was done, line for line.
TEST_F(RunningProcessTest, TheAnswerDecides) {
    const std::string old = install.programPath;
    const std::string other = "C:\\Program Files\\Demo2";
    // Lines every case writes before it decides.
    const Lines listed = {
        " - Since this is a patch or upgrade, check to see if any running processes match any of "
        "the target paths",
        " - First we are going to see if we can get the running processes",
        " - We got the currently running processes",
        " - **BEGIN RUNNING PROCESSES**",
        " - C:\\Windows\\explorer.exe    ProcID:4",
        " - " + old + "\\demo.exe    ProcID:7",
        " - **END RUNNING PROCESSES**",
        " - Check to see if any non-install folder files from the target paths are running",
        " - Check if any install folder files are currently running processes"};
    // When the new folder is the old one, the process is reported from the install folder check.
    // Otherwise an extra patch/upgrade check reports it from the old folder.
    const Lines inTheSameFolder = {" - Inteferring Process: One or more files in: " + old};
    const Lines inTheOldFolder = {
        " - Check if any patch/upgrade path files are currently running processes",
        " - Interferring Process: One or more files in: " + old};
    const std::string prompt =
        " - One or more interferring currently running processes found - prompt user to end them";
    struct Case {
        const char* name;
        std::string newFolder;
        bool answer;
        bool fails;
        Lines found, ending;
    } cases[] = {
        {"yes",
         old,
         true,
         false,
         inTheSameFolder,
         {" - User wants them to end, so we'll kill the processes",
          " - Processes killed successfully - now continuing", ""}},
        {"no, same folder",
         old,
         false,
         true,
         inTheSameFolder,
         {" - The user doesn't want them to end, but this is an upgrade where the OLD folder and "
          "NEW folder are the same and one of the processes is in the folder - cannot continue."}},
        {"no, other folder",
         other,
         false,
         false,
         inTheOldFolder,
         {" - User doesn't want them to end, so we'll leave the processes alone", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringObserver asking;
        // A context of its own, so the question reaches AnsweringObserver instead of the fixture's
        // observer. It shares the fixture's run, install and previous install.
        InstallContext asked{
            settings, items,   definitionLines,  run,   install, &previous, nullptr, {}, {}, {}, {},
            log,      journal, context.services, asking};
        // Only the new folder changes. The previous folder stays the old one, which decides
        // between the two found texts.
        install.programPath = c.newFolder;
        asking.answer = c.answer;
        lifecycle.processes.ended.clear();
        // Only the lines this call adds are compared, since the log keeps growing across cases.
        const size_t before = LogLines().size();
        StageResult result = stage.CheckRunningProcesses(asked);
        Lines expected = listed;
        expected.insert(expected.end(), c.found.begin(), c.found.end());
        expected.push_back(prompt);
        expected.insert(expected.end(), c.ending.begin(), c.ending.end());
        Lines lines = LogLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(asking.questions, 1);
        EXPECT_EQ(result.Failed(), c.fails);
        // Processes are ended exactly when the answer is yes.
        EXPECT_EQ(lifecycle.processes.ended.empty(), !c.answer);
        // Refusing when an upgrade uses the same folder fails with kUpgradeBlockedText. Refusing
        // elsewhere only leaves the processes alone.
        if (c.fails) {
            EXPECT_EQ(result.notice->text, kUpgradeBlockedText);
        }
    }
}

TEST_F(RunningProcessTest, AProcessThatCannotBeEndedIsReported) {
    // Id 7 cannot be ended. With an upgrade as the declared type the stage notifies and goes on.
    // Switching the declared type to patch at the very silent level makes the same failure end the
    // install with the return text.
    lifecycle.processes.unstoppable = {7};
    run.silentLevel = SilentLevel::VerySilent;
    // An upgrade goes on after the notice ...
    EXPECT_FALSE(stage.CheckRunningProcesses(context).Failed());
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].text, kProcessesNotEndedText);
    // ... a patch at the very silent level ends.
    run.declaredType = kTypePatch;
    StageResult result = stage.CheckRunningProcesses(context);
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.notice->silentReturnText, kProcessesNotEndedReturnText);
}

TEST_F(RunningProcessTest, NothingMatchingAsksNothing) {
    // With only explorer running, no question is asked, nothing is ended, and the log closes with
    // the no-problems line and a blank.
    lifecycle.processes.running = {{"C:\\Windows\\explorer.exe", 4}};
    EXPECT_FALSE(stage.CheckRunningProcesses(context).Failed());
    EXPECT_TRUE(lifecycle.processes.ended.empty());
    const Lines lines = LogLines();
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{" - Check if any install folder files are currently running processes",
                     " - No problematic currently running processes found", ""}));
}

// Each case gives setting, builder key, arguments and fourth argument, then the result. The
// setting or the key alone turns restore off, and /SRY keeps it on against the key. /SRN turns it
// off, and /SRN with /SRY leaves it on. Setting and key together leave it on when the fourth
// argument is true.
TEST(DecideNoSystemRestore, SwitchesKeyAndForce) {
    struct Case {
        bool setting, builder;
        const char* args;
        bool force, off;
    } cases[] = {
        {false, false, "", false, false},    {true, false, "", false, true},
        {false, true, "", false, true},      {false, true, "/SRY", false, false},
        {false, false, "/SRN", false, true}, {false, false, "/SRN /SRY", false, false},
        {true, true, "", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideNoSystemRestore(c.setting, c.builder, c.args, c.force), c.off)
            << c.setting << c.builder << c.args << c.force;
}

// Kept apart from ::testing::Test so RestorePointLog can build a fresh one for each pass of its
// loop. The log is opened under the fixture's folders.
struct RestorePointFixture : testing::InstallFixture {
    fakes::FakeSystemRestore restore;
    RestorePointStage stage{restore};
    RestorePointFixture() {
        EXPECT_TRUE(log.Open(
            "Demo", {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder}));
    }
};
struct RestorePointTest : ::testing::Test, RestorePointFixture {};

// Begin asks the system once with the description. "begin:" is six characters, so the description
// comes out at 64 characters for this name. A held point turns a second begin into a no-op, and a
// rollback removes it by number 42.
TEST_F(RestorePointTest, BeginsEndsAndIsRemovedByARollback) {
    restore.available = true;
    stage.BeginRestorePoint(context);
    ASSERT_EQ(restore.calls.size(), 1u);
    EXPECT_EQ(restore.calls[0], "begin:" + RestorePointDescription("Demo 1.0 Install"));
    EXPECT_EQ(restore.calls[0].size(), 6u + 64u);
    // A second begin while one is held asks the system nothing.
    stage.BeginRestorePoint(context);
    EXPECT_EQ(restore.calls.size(), 1u);
    RollbackInstall(context);
    EXPECT_EQ(restore.calls.back(), "remove:42");
}

// The builder's key under the local machine turns restore off in settings and skips the system
// call, and the log stays empty.
TEST_F(RestorePointTest, TheBuildersKeySkipsItWithoutSystemRestoreItIsLogged) {
    registry.AddKey(regroot::kLocalMachine, kBuilderKey);
    stage.BeginRestorePoint(context);
    EXPECT_TRUE(restore.calls.empty());
    EXPECT_TRUE(settings.noSystemRestore);

    EXPECT_EQ(LogLines(), Lines{}); // skipped without a word
}

// The lines around the install, as written, with System Restore there and without it.
TEST(RestorePointLog, BeginAndEndLines) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        // A new fixture each pass, so the log holds a single begin and end pair.
        RestorePointFixture t;
        t.restore.available = available;
        t.stage.BeginRestorePoint(t.context);
        t.stage.EndRestorePoint(t.context);
        // When restore is unavailable both steps are still logged, as failures the install
        // accepts. A blank line closes the block.
        const Lines expected =
            available ? Lines{" - Create Restore Point: Demo 1.0 Install",
                              " - Restore Point created successfully",
                              " - Finalize Restore Point: Demo 1.0 Install",
                              " - Restore Point finalization succeeded", ""}
                      : Lines{" - Create Restore Point: Demo 1.0 Install",
                              " - Restore Point creation failed (okay on non-XP/Vista or for "
                              "non-Admins)",
                              " - Finalize Restore Point: Demo 1.0 Install",
                              " - Restore Point finalization failed (okay on non-XP/Vista or for "
                              "non-Admins)",
                              ""};
        EXPECT_EQ(t.LogLines(), expected);
    }
}

struct AlreadyInstalledTest : ::testing::Test, testing::InstallFixture {
    // The uninstall entry for the fixture's name and version.
    const std::string key = std::string(kUninstallKey) + "Demo 1.0";
};

// No entry means no refusal, and a machine entry gives a refusal carrying both texts.
TEST_F(AlreadyInstalledTest, FindsThisVersionInTheScopesRootsAndClearRemovesIt) {
    EXPECT_FALSE(CheckAlreadyInstalled(registryHelpers, settings, run, false));
    registry.AddKey(regroot::kLocalMachine, key);
    std::optional<Report> refusal = CheckAlreadyInstalled(registryHelpers, settings, run, false);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, kAlreadyInstalledText);
    EXPECT_EQ(refusal->silentReturnText, kAlreadyInstalledReturnText);
    // A current-user install does not look at the machine's entries.
    run.installScope = 2;
    EXPECT_FALSE(CheckAlreadyInstalled(registryHelpers, settings, run, false));
    registry.AddKey(regroot::kCurrentUser, key);
    // With the current-user entry present and the last argument true, the same version is refused.
    EXPECT_TRUE(CheckAlreadyInstalled(registryHelpers, settings, run, true));
    // "/CLEAR" removes both entries first.
    run.commandArgs = "/clear";
    // The switch is read without regard to case, and it clears the entry in both roots with the
    // scope set back to 1.
    run.installScope = 1;
    EXPECT_FALSE(CheckAlreadyInstalled(registryHelpers, settings, run, false));
    EXPECT_FALSE(registry.HasKey(regroot::kCurrentUser, key));
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, key));
    // Another version is no refusal.
    registry.AddKey(regroot::kCurrentUser, std::string(kUninstallKey) + "Demo 0.9");
    EXPECT_FALSE(CheckAlreadyInstalled(registryHelpers, settings, run, false));
}

// For each command the test checks whether an extension marks it as a program, where
// SplitProgramCommand cuts it, its folder and the quoted command line. In x.exe.com the .exe is
// not followed by a word end, so the program runs to .com. A file at the drive root gives the
// folder C: with no backslash.
TEST(ProgramCommands, SplitKindFolderAndCommandLine) {
    struct Case {
        std::string command;
        bool program;
        std::string split, arguments, folder, line;
    } cases[] = {
        {"C:\\App\\tool.exe /q", true, "C:\\App\\tool.exe", "/q", "C:\\App",
         "\"C:\\App\\tool.exe\" /q"},
        {"C:\\My App\\run.bat", true, "C:\\My App\\run.bat", "", "C:\\My App",
         "\"C:\\My App\\run.bat\""},
        {"C:\\x.exe.com a", true, "C:\\x.exe.com", "a", "C:", "\"C:\\x.exe.com\" a"},
        {"C:\\Docs\\readme.txt", false, "C:\\Docs\\readme.txt", "", "C:\\Docs",
         "\"C:\\Docs\\readme.txt\""},
        // The program ends at the first extension that ends a word: an argument naming
        // another program, or a folder whose name has an extension, does not move it.
        {"C:\\Tools\\run.exe C:\\Data\\list.bat", true, "C:\\Tools\\run.exe", "C:\\Data\\list.bat",
         "C:\\Tools", "\"C:\\Tools\\run.exe\" C:\\Data\\list.bat"},
        {"C:\\a.com\\tool.exe /x", true, "C:\\a.com\\tool.exe", "/x", "C:\\a.com",
         "\"C:\\a.com\\tool.exe\" /x"},
        // A quoted program is taken up to its closing quote.
        {"\"C:\\Program Files\\A\\t.exe\" /x \"y z\"", true, "\"C:\\Program Files\\A\\t.exe",
         "\" /x \"y z\"", "C:\\Program Files\\A", "\"C:\\Program Files\\A\\t.exe\" /x \"y z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(IsProgramCommand(c.command), c.program);
        // SplitProgramCommand keeps the opening quote with the program and the closing one with
        // the arguments. ProgramFolder and ProgramCommandOf give them without quotes.
        SplitCommand split = SplitProgramCommand(c.command);
        EXPECT_EQ(split.program, c.split);
        EXPECT_EQ(split.arguments, c.arguments);
        EXPECT_EQ(ProgramFolder(c.command), c.folder);
        EXPECT_EQ(CommandLineText(ProgramCommandOf(c.command)), c.line);
    }
    // A relative command is placed under the given folder, while drive and UNC paths stay as they
    // are.
    EXPECT_EQ(AbsoluteCommand("tools\\db.exe /q", "D:\\SETUP"), "D:\\SETUP\\tools\\db.exe /q");
    EXPECT_EQ(AbsoluteCommand("C:\\a.exe", "D:\\SETUP"), "C:\\a.exe");
    EXPECT_EQ(AbsoluteCommand("\\\\server\\a.exe", "D:\\SETUP"), "\\\\server\\a.exe");
}

// The element and attribute are found without regard to case, either quote works, and the value
// comes back in its usual spelling. A level on another element, or an element that never closes,
// gives empty text.
TEST(ExecutionLevel, ReadsTheLevelOfTheElement) {
    EXPECT_EQ(ExecutionLevelIn("<requestedExecutionLevel level=\"requireAdministrator\" "
                               "uiAccess=\"false\"/>"),
              "requireAdministrator");
    EXPECT_EQ(ExecutionLevelIn("<REQUESTEDEXECUTIONLEVEL LEVEL='highestavailable'>"),
              "highestAvailable");
    EXPECT_EQ(ExecutionLevelIn("<requestedExecutionLevel level=\"asInvoker\">"), "asInvoker");
    EXPECT_EQ(ExecutionLevelIn("<x level=\"asInvoker\"><requestedExecutionLevel level=\"x\">"), "");
    EXPECT_EQ(ExecutionLevelIn("<requestedExecutionLevel level=\"asInvoker\""), "");
}

// Waited programs go through the runner, and documents and unwaited programs through the starter.
// Add fails the test at once if the list refuses an entry.
struct RunProgramsTest : ::testing::Test, testing::InstallFixture {
    fakes::FakeLifecycle lifecycle;
    RunProgramStage stage{{lifecycle.runner, lifecycle.starter, lifecycle.manifests}};
    RunProgramsTest() {
        EXPECT_TRUE(log.Open(
            "Demo", {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder}));
    }
    void Add(std::string command, bool wait) {
        ASSERT_TRUE(items.runPrograms.Append({std::move(command), wait}));
    }
};

// setupdb.exe is made absolute under D:\SETUP. The runner's file-not-found result for gone.exe is
// logged and passed over. The document is opened with its folder even though its entry asks to
// wait, and it is logged as NO WAIT. Afterwards the current folder is D:\SETUP.
TEST_F(RunProgramsTest, RunsInOrderAndGoesOnPastAFailure) {
    Add("tools\\setupdb.exe /q", true);
    Add("C:\\missing\\gone.exe", true);
    Add("C:\\Program Files\\Demo\\notes.txt", true); // a document is never waited for
    Add("C:\\Program Files\\Demo\\demo.exe", false);
    lifecycle.runner.results = {{"gone.exe", {winerr::kFileNotFound, false, 0}}};
    EXPECT_FALSE(stage.RunPrograms(context).Failed());
    EXPECT_EQ(lifecycle.runner.commands,
              (Lines{"\"D:\\SETUP\\tools\\setupdb.exe\" /q", "\"C:\\missing\\gone.exe\""}));
    EXPECT_EQ(lifecycle.starter.calls,
              (Lines{"open:C:\\Program Files\\Demo\\notes.txt|C:\\Program Files\\Demo",
                     "start:\"C:\\Program Files\\Demo\\demo.exe\""}));
    const std::string text = LogText();
    const size_t failed = text.find(" - RUN PROGRAM FAILED!");
    ASSERT_NE(failed, std::string::npos);
    EXPECT_LT(text.find(" - RUN PROGRAM: C:\\missing\\gone.exe"), failed);
    EXPECT_LT(failed, text.find(" - RUN PROGRAM (NO WAIT): C:\\Program Files\\Demo\\notes.txt"));
    EXPECT_EQ(memory.GetCurrentFolder(), "D:\\SETUP");
}

TEST_F(RunProgramsTest, TheManifestMaySwitchElevationOn) {
    // The manifest is looked up for the program part of openProgram, without its arguments.
    // requireAdministrator sets requiresElevatedAdmin and asInvoker clears it.
    settings.openProgram = "C:\\Program Files\\Demo\\demo.exe /start";
    lifecycle.manifests.embedded["C:\\Program Files\\Demo\\demo.exe"] =
        "<requestedExecutionLevel level=\"requireAdministrator\"/>";
    EXPECT_EQ(stage.ReadExecutionLevel(context), "requireAdministrator");
    EXPECT_TRUE(settings.requiresElevatedAdmin);
    // A manifest file beside the program comes first.
    settings.requiresElevatedAdmin = false;
    memory.AddFile("C:\\Program Files\\Demo\\demo.exe.manifest",
                   "<requestedExecutionLevel level=\"asInvoker\"/>");
    EXPECT_EQ(stage.ReadExecutionLevel(context), "asInvoker");
    EXPECT_FALSE(settings.requiresElevatedAdmin);
    settings.openProgram.clear();
    // With no open program there is no level to read.
    EXPECT_EQ(stage.ReadExecutionLevel(context), std::nullopt);
}

TEST(PlanFinishing, FollowsTheBoxes) {
    SetupSettings settings;
    // The closing message is trimmed and empty text gives none. Restart and the two openings
    // follow the six flags passed in.
    settings.msgOnSuccessEnd = "  Thanks  ";
    FinishingPlan plan = PlanFinishing(settings, {true, false, false, true, true, true});
    EXPECT_EQ(plan.closingMessage, Report::Notice("Thanks"));
    EXPECT_TRUE(plan.restart);
    EXPECT_FALSE(plan.openProgram); // a hidden box counts for nothing
    EXPECT_TRUE(plan.openReadme);
    plan = PlanFinishing(SetupSettings{}, {true, true, true, true, true, false});
    EXPECT_FALSE(plan.closingMessage);
    EXPECT_FALSE(plan.restart);
    EXPECT_TRUE(plan.openProgram);
    EXPECT_FALSE(plan.openReadme);
}

struct OpenTest : ::testing::Test, testing::InstallFixture {
    fakes::FakeProgramStarter starter;
    // Services built from the fixture's files, a recording starter and the registry helpers.
    // Inputs passes major through as given, and the tests use 5 and 6.
    OpenServices Services() { return {files, starter, registryHelpers}; }
    OpenInputs Inputs(uint32_t major) { return {settings, run, major, false}; }
};

TEST_F(OpenTest, WithoutElevationTheLauncherOpensThem) {
    // With neither elevation nor the builder's library, nothing is started. The program line and a
    // notepad line for the readme go to QVLBSreturn.dat, the file the launcher reads after setup.
    settings.openProgram = "C:\\App\\demo.exe /first";
    settings.openReadme = "C:\\App\\readme.txt";
    OpenProgram(Services(), Inputs(5));
    OpenReadme(Services(), Inputs(5));
    EXPECT_EQ(memory.ContentOf("C:\\TEMP\\QVLBSreturn.dat"),
              "C:\\App\\demo.exe /first\r\nC:\\WINDOWS\\notepad.exe C:\\App\\readme.txt\r\n");
    EXPECT_TRUE(starter.calls.empty());
    // The program line replaces what was there; "/IU" writes the updater's file.
    run.commandArgs = "/IU";
    OpenProgram(Services(), Inputs(5));
    EXPECT_EQ(memory.ContentOf("C:\\TEMP\\QVLIUBSreturn.dat"), "C:\\App\\demo.exe /first\r\n");
}

TEST_F(OpenTest, ElevatedOrThroughTheBuildersLibrary) {
    // Elevated at 6, the program is started directly with its path quoted.
    settings.openProgram = "C:\\App\\demo.exe /first";
    settings.requiresElevatedAdmin = true;
    OpenProgram(Services(), Inputs(6));
    EXPECT_EQ(starter.calls, Lines{"start:\"C:\\App\\demo.exe\" /first"});

    starter.calls.clear();
    settings.requiresElevatedAdmin = false;
    // The builder's AppPath value is a REG_SZ ending in a NUL, and the library sits under it. With
    // both present, the program is started through rundll32 calling RunNonElevated with the
    // command line and, after ^, its folder.
    registry.PutValue(regroot::kLocalMachine, kBuilderKey, "AppPath", regtype::kSz,
                      {'C', ':', '\\', 'Q', 0});
    memory.AddFile("C:\\Q\\Internal\\krlib\\KR32C.dll", "dll");
    OpenProgram(Services(), Inputs(6));
    EXPECT_EQ(starter.calls, Lines{"start:\"C:\\WINDOWS\\system32\\rundll32.exe\" "
                                   "\"C:\\Q\\Internal\\krlib\\KR32C.dll\",RunNonElevated "
                                   "\"C:\\App\\demo.exe\" /first^C:\\App"});
}

TEST(PatchHook, GoesFirstIntoTheBlockOrBeforeTheEnd) {
    const std::string command = "C:\\App\\Uninstall.exe C:\\App\\QVLunPatch.dat /AUTO";
    EXPECT_EQ(WithPatchHook({"<UNINSTALLFILES>", "a", "</UNINSTALLFILES>", "*****END"}, command),
              (Lines{"<UNINSTALLFILES>", "a", "</UNINSTALLFILES>", "<RUNPROGRAMS>", command,
                     "</RUNPROGRAMS>", "", "*****END"}));
    EXPECT_EQ(WithPatchHook({"<runprograms>", "x.exe", "</runprograms>", "*****END"}, command),
              (Lines{"<runprograms>", command, "x.exe", "</runprograms>", "*****END"}));
    EXPECT_EQ(PatchRecordLine("Demo", " 1.1"), "Demo/*\\ 1.1");
    EXPECT_EQ(PatchRecordLine("Demo", ""), "Demo/*\\");
}

struct PatchStageTest : ::testing::Test, testing::InstallFixture {
    PreviousInstall previous;
    PatchStage stage;
    PatchStageTest() {
        // The previous uninstall file is hidden and read-only. The patch's own uninstall file,
        // QVLunPatch.dat, sits beside it and is named in the hook command.
        run.installType = run.declaredType = kTypePatch;
        previous.previousUninstallFile = install.programPath + "\\QVLun.dat";
        previous.previousUninstallerPath = install.programPath + "\\Uninstall.exe";
        context.previous = &previous;
        memory.AddFile(previous.previousUninstallFile, "<X>\r\n*****END\r\n",
                       fileattr::kHidden | fileattr::kReadOnly);
        context.paths.uninstallFilePath = install.programPath + "\\QVLunPatch.dat";
    }
};

TEST_F(PatchStageTest, HooksTheUninstallFileAndRecordsEachPatch) {
    // The hook goes into the previous uninstall file, and its hidden and read-only attributes are
    // back afterwards.
    ASSERT_TRUE(log.Open(
        "Fix", {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder}));
    ASSERT_FALSE(stage.SpecialPatchProcessing(context).Failed());
    EXPECT_EQ(LogLines(),
              (Lines{" - BEGIN Modifying uninstall settings file for program we are patching",
                     " - END Modifying uninstall settings file for program we are patching"}));
    EXPECT_EQ(memory.ContentOf(previous.previousUninstallFile),
              "<X>\r\n<RUNPROGRAMS>\r\n" + install.programPath + "\\Uninstall.exe " +
                  install.programPath +
                  "\\QVLunPatch.dat /AUTO\r\n</RUNPROGRAMS>\r\n\r\n*****END\r\n");
    EXPECT_EQ(memory.GetAttributes(previous.previousUninstallFile).attributes,
              fileattr::kHidden | fileattr::kReadOnly);
    // The original is kept as its backup until the patch is through.
    EXPECT_EQ(memory.ContentOf(install.programPath + "\\untemp.dat"), "<X>\r\n*****END\r\n");

    // The first EndPatch removes the backup and records the fixture's version. The second, with
    // version 1.1, appends its line to the same hidden read-only record.
    stage.EndPatch(context);
    EXPECT_FALSE(memory.IsFile(install.programPath + "\\untemp.dat"));
    settings.version = " 1.1";
    stage.EndPatch(context);
    const std::string record = install.programPath + "\\qvlpatch.dat";
    EXPECT_EQ(memory.ContentOf(record), "Demo/*\\ 1.0\r\nDemo/*\\ 1.1\r\n");
    EXPECT_EQ(memory.GetAttributes(record).attributes, fileattr::kHidden | fileattr::kReadOnly);
}

TEST_F(PatchStageTest, AMissingUninstallFileEndsThePatch) {
    memory.SetAttributes(previous.previousUninstallFile, fileattr::kNormal);
    memory.Delete(previous.previousUninstallFile);
    // Without the previous uninstall file the stage fails with this return text.
    StageResult result = stage.SpecialPatchProcessing(context);
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.notice->silentReturnText,
              "Could not modify the uninstall settings file for the program to patch.");
}

struct NonAdminTest : ::testing::Test, testing::InstallFixture {
    fakes::FakeFileVersions versions;
    fakes::FakeShellFolders shell;
    // Check passes the fakes and the facts, which are empty by default.
    NonAdminCheck Check(NonAdminFacts facts = {}) {
        return CheckNonAdminInstall({files, versions, shell, registryHelpers}, settings, run, items,
                                    facts);
    }
    // Folders below prefix refuse new entries, as for a user without rights there.
    void Protect(const std::string& prefix) {
        // Only CreateFolder under the prefix fails, with access denied, and SetFault({}) removes
        // the rule.
        files.SetFault(
            [prefix](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
                if (call.op == "CreateFolder" && call.path.starts_with(prefix))
                    return winerr::kAccessDenied;
                return std::nullopt;
            });
    }
};

TEST_F(NonAdminTest, EveryPlaceTheInstallWritesMustBeTheUsers) {
    // Program Files is the base while a folder can be made there. Once it is protected, the base
    // becomes the folder the shell fake gives for 0x1A, which must exist. Either fact set to true
    // refuses.
    shell.Set(0x1A, "C:\\Users\\me\\AppData");
    memory.AddFolder("C:\\Users\\me\\AppData");
    NonAdminCheck check = Check();
    EXPECT_TRUE(check.allowed);
    EXPECT_EQ(check.baseFolder, "C:\\Program Files");

    Protect("C:\\Program Files");
    check = Check();
    EXPECT_TRUE(check.allowed);
    EXPECT_EQ(check.baseFolder, "C:\\Users\\me\\AppData");

    EXPECT_FALSE(Check({true, false}).allowed);
    EXPECT_FALSE(Check({false, true}).allowed);

    // An install item aimed at a folder the user cannot create refuses. Once the fault is gone and
    // the folder exists it passes, and a key under HKEY_LOCAL_MACHINE refuses again.
    ASSERT_TRUE(
        items.installItems.Append({"D:\\SETUP\\a.dll", "C:\\Program Files\\Shared\\a.dll", 1, 0}));
    EXPECT_FALSE(Check().allowed);
    files.SetFault({});
    memory.AddFolder("C:\\Program Files\\Shared");
    EXPECT_TRUE(Check().allowed);

    ASSERT_TRUE(items.createKeys.Append("HKEY_LOCAL_MACHINE\\Software\\Demo"));
    EXPECT_FALSE(Check().allowed);
}

TEST_F(NonAdminTest, TheOldUpdaterNeedsItsControl) {
    memory.AddFile("C:\\TEMP\\QVLIU.exe", "MZ");
    versions.Set("C:\\TEMP\\QVLIU.exe", 1, 0, 0, 0);
    EXPECT_FALSE(Check().allowed);
    memory.AddFile("C:\\WINDOWS\\system32\\MSINET.OCX", "MZ");
    EXPECT_TRUE(Check().allowed);
}

} // namespace
} // namespace qvl
