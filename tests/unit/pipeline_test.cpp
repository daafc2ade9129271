/*
 * Runs RunInstallPipeline through PipelineFixture and checks what each run leaves: the order of
 * steps interleaved with progress marks, the cancel and commit flags each step saw, the exact log
 * lines, the registry views, how the uninstaller and other extra files become install items, and
 * the outcome of start-over, failure and cancel. Rollback is checked by comparing the file tree
 * before and after, with the log file taken out. Cases that need different state use a fresh
 * fixture each. The last test checks the stage table's length and fixed positions.
 */
#include <gtest/gtest.h>

#include "fakes/framing_only_steps.h"
#include "pipeline_fixture.h"
#include "setup/pipeline/pipeline_stages.h"

#include <string>
#include <vector>

namespace qvl {
namespace {

using testing::kFixtureNow;
using testing::PipelineFixture;

using Calls = std::vector<std::string>;

// Prefixes a message with the fixture's fixed time, as the log does for every timed line.
std::string Timed(const std::string& message) {
    return std::string(kFixtureNow) + message;
}

// Ends each line, the last one too, with CRLF, as the log does.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

struct PipelineTest : ::testing::Test, PipelineFixture {};

// The nineteen progress steps add up in each case, e.g. plain: three before the copy, thirteen in
// plainTail, two after the copy and one at the end.
TEST_F(PipelineTest, StagesRunInOrderWithTheirConditionsAndNineteenProgressSteps) {
    struct Case {
        const char* name;
        std::function<void(PipelineFixture&)> setUp;
        Calls expected;
    };
    // One P before the copy, Copy, eleven P from the recorder's copy loop and one P after.
    const Calls plainTail = {"P", "Copy", "P", "P", "P", "P", "P",
                             "P", "P",    "P", "P", "P", "P", "P"};
    auto join = [](std::initializer_list<Calls> parts) {
        Calls all;
        for (const Calls& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Everything from the uninstall file path to the run-program items, shared by the plain and
    // upgrade cases.
    const Calls afterCopy = {
        "UninstallFilePath", "P",   "Links",          "DeleteValues",  "DeleteKeys", "CreateKeys",
        "SetValues",         "Arp", "ExecutionLevel", "UninstallFile", "P",          "RunPrograms"};
    // An upgrade puts RunningProcesses between the first two P, Preinstall after BeginRestore,
    // Postcopy after the copy and DiscardSaved after EndRestore; a patch checks processes too, but
    // runs SpecialPatch right after the uninstall file path and EndPatch after the run programs,
    // with no Preinstall or Postcopy. Without a restore point BeginRestore is still called but
    // EndRestore is not, and its P stays.
    const std::vector<Case> cases = {
        {"plain", [](PipelineFixture&) {},
         join({{"Associations", "P", "P", "BeginRestore", "P"},
               plainTail,
               afterCopy,
               {"EndRestore", "P"}})},
        {"upgrade", [](PipelineFixture& f) { f.MakeUpgrade(); },
         join({{"Associations", "P", "RunningProcesses", "P", "BeginRestore", "Preinstall", "P"},
               plainTail,
               {"Postcopy"},
               afterCopy,
               {"EndRestore", "DiscardSaved", "P"}})},
        {"patch", [](PipelineFixture& f) { f.MakePatch(); },
         join({{"Associations", "P", "RunningProcesses", "P", "BeginRestore", "P"},
               plainTail,
               {"UninstallFilePath", "SpecialPatch", "P", "PatchUninstallLink", "Links",
                "DeleteValues", "DeleteKeys", "CreateKeys", "SetValues", "Arp", "ExecutionLevel",
                "UninstallFile", "P", "RunPrograms", "EndPatch", "EndRestore", "P"}})},
        {"plain without a restore point",
         [](PipelineFixture& f) { f.settings.noSystemRestore = true; },
         join({{"Associations", "P", "P", "BeginRestore", "P"}, plainTail, afterCopy, {"P"}})},
    };
    // A fresh fixture per case, since each run changes the state it checks.
    for (const Case& c : cases) {
        PipelineFixture f;
        c.setUp(f);
        // The fixture leaves the progress setting off, so it is turned on for the count.
        f.context.flags.progressShown = true;
        InstallOutcome outcome = f.Install();
        EXPECT_EQ(outcome.result, InstallOutcome::Result::Installed) << c.name;
        EXPECT_EQ(f.calls, c.expected) << c.name;
        EXPECT_EQ(f.observer.progressSteps, 19) << c.name;
    }
}

TEST_F(PipelineTest, NoProgressWithoutTheWizardWindowOrTheSetting) {
    context.flags.progressShown = true;
    // The wizard window was not loaded, so the flag is cleared and no progress step is counted
    // even though the setting was on.
    Install(/*wizardLoaded=*/false);
    EXPECT_EQ(observer.progressSteps, 0);
    EXPECT_FALSE(context.flags.progressShown);

    PipelineFixture f; // SHOWPROGRESSBAR off
    f.Install(true);
    EXPECT_EQ(f.observer.progressSteps, 0);
}

TEST_F(PipelineTest, CancelIsAllowedExceptFromTheLinksToTheUninstallInformation) {
    Install();
    using F = testing::StepFlags;
    // Copy may be cancelled; from Links to the uninstall file cancel is off and nothing is
    // committed; RunPrograms runs committed with cancel back on.
    EXPECT_EQ(recorder.flagsAt["Copy"], (F{true, false}));
    EXPECT_EQ(recorder.flagsAt["Links"], (F{false, false}));
    EXPECT_EQ(recorder.flagsAt["Arp"], (F{false, false}));
    EXPECT_EQ(recorder.flagsAt["UninstallFile"], (F{false, false}));
    EXPECT_EQ(recorder.flagsAt["RunPrograms"], (F{true, true}));
    // Once finished, nothing may undo the install any more.
    EXPECT_FALSE(context.flags.cancelAllowed);
    EXPECT_TRUE(context.flags.installCommitted);
}

// An upgrade on 64-bit Windows with 64-bit registry processing, so the log shows the redirection
// and registry lines of every stage.
TEST_F(PipelineTest, WritesTheFrameLinesOfEveryStage) {
    MakeUpgrade();
    settings.installAs64Bit = true;
    settings.processRegistryAs64Bit = true;
    context.machine.is64BitWindows = true;
    fakes::FramingOnlySteps pending;
    // Six slots take FramingOnlySteps and the rest the recorder; the log must still show the frame
    // lines for all of them.
    PipelineSteps withPending{recorder, recorder, pending,  pending, pending, pending, recorder,
                              recorder, recorder, recorder, pending, pending, recorder};
    InstallOutcome outcome = RunInstallPipeline(context, withPending, true);
    ASSERT_EQ(outcome.result, InstallOutcome::Result::Installed);
    log.Flush();
    EXPECT_EQ(
        LogBody(),
        Lines({
            Timed(" - BEGIN inserting the user chosen program path into the QVLset.dat file"),
            Timed(" - END inserting the user chosen program path into the QVLset.dat file"),
            "",
            Timed(" - DISABLE 64-BIT File Redirection"),
            Timed(" - 64-BIT File Redirection disabled"),
            "", // the running-process check ends with an empty line
            Timed(" - Extract the uninstall program and temporarily place in user's temp folder"),
            Timed(" - BEGIN Preinstall Upgrade Processing"),
            Timed(" - END Preinstall Upgrade Processing"),
            "",
            Timed(" - BEGIN Copying Files"),
            Timed(" - RE-ENABLE 64-BIT File Redirection"),
            Timed(" - 64-BIT File Redirection re-enabled"),
            Timed(" - END Copying Files"),
            "",
            Timed(" - DISABLE 64-BIT File Redirection (again)"),
            Timed(" - 64-BIT File Redirection disabled"),
            Timed(" - BEGIN Postcopy Upgrade Processing"),
            Timed(" - END Postcopy Upgrade Processing"),
            "",
            Timed(" - BEGIN Getting the Uninstall File Path"),
            Timed(" - END Getting the Uninstall File Path"),
            "",
            Timed(" - BEGIN Processing Links"),
            "",
            Timed(" - END Processing Links"),
            "",
            Timed(" - BEGIN Processing Registry"),
            Timed(" - Processing Registry as 64-Bit"),
            Timed(" - BEGIN Processing Registry DeleteValue Statements"),
            Timed(" - END Processing Registry DeleteValue Statements"),
            Timed(" - BEGIN Processing Registry DeleteKey Statements"),
            Timed(" - END Processing Registry DeleteKey Statements"),
            Timed(" - BEGIN Processing Registry CreateKey Statements"),
            Timed(" - END Processing Registry CreateKey Statements"),
            Timed(" - BEGIN Processing Registry SetKeyValue Statements"),
            Timed(" - END Processing Registry SetKeyValue Statements"),
            Timed(" - END Processing Registry"),
            "",
            Timed(" - BEGIN Putting Uninstall info in Add/Remove Programs"),
            Timed(" - END Putting Uninstall info in Add/Remove Programs"),
            "",
            Timed(" - BEGIN OpenProgram requestedExecutionLevel Processing"),
            Timed(" - OpenProgram's detected requestedExecutionLevel: None detected"),
            "",
            Timed(" - WARNING: The lack of a requestedExecutionLevel in a manifest signifies "
                  "that your program may not be fully Windows Vista-aware and thus may not "
                  "operate as expected on Vista (or greater OS). It should install fine, but you "
                  "may want to make sure your program operates as you expect it to on Vista."),
            "",
            Timed(" - END OpenProgram requestedExecutionLevel Processing"),
            "",
            Timed(" - BEGIN Writing Uninstall Info File"),
            Timed(" - END Writing Uninstall Info File"),
            "",
            Timed(" - BEGIN Processing Run Program items"),
            Timed(" - END Processing Run Program items"),
            "",
            Timed(" - END Program Installation"),
            "",
            "**PROGRAM INSTALLATION COMPLETE!**",
        }));
    // Redirection is turned off before the process check, put back for the copy and turned off
    // again after it, matching the three log blocks.
    EXPECT_EQ(redirection.calls, (Calls{"Disable", "Revert", "Disable"}));
    EXPECT_EQ(shell.associationChanges, 1); // FORCESHELLUPDATE is on by default
}

// Both redirection switches report failure and the program asks for admin; each is logged and the
// install still ends as Installed.
TEST_F(PipelineTest, SwitchesThatFailAreLoggedAndTheInstallGoesOn) {
    settings.installAs64Bit = true;
    context.machine.is64BitWindows = true;
    redirection.disableWorks = false;
    redirection.revertWorks = false;
    recorder.executionLevel = "requireAdministrator";
    // The action raises the elevation setting while the level is read, and the log explains the
    // change.
    recorder.actions["ExecutionLevel"] = [](InstallContext& c) {
        c.settings.requiresElevatedAdmin = true;
    };
    ASSERT_EQ(Install().result, InstallOutcome::Result::Installed);
    log.Flush();
    std::string body = LogBody();
    for (const std::string& line : {
             Timed(" - DISABLE 64-BIT File Redirection\r\n") +
                 Timed(" - ERROR: Redirection NOT disabled - this is going to be a serious "
                       "problem...\r\n"),
             Timed(" - ERROR: Redirection NOT re-enabled - this could cause problems...\r\n"),
             Timed(" - Processing Registry as 32-Bit\r\n"),
             Timed(" - OpenProgram's detected requestedExecutionLevel: requireAdministrator\r\n") +
                 Timed(" - Because the requestedExecutionLevel specifies needing admin or "
                       "highestavailable, the program has been changed to be run as an elevated "
                       "admin\r\n") +
                 Timed(" - END OpenProgram requestedExecutionLevel Processing\r\n"),
         })
        EXPECT_NE(body.find(line), std::string::npos) << line;
}

// Each snapshot is the registry view seen on entry to CreateKeys and to Arp.
TEST_F(PipelineTest, TheRegistryStageUsesTheStatementViewOnly) {
    RegistryViewPolicy policy;
    policy.installAs64Bit = policy.processRegistryAs64Bit = policy.is64BitWindows = true;
    registryHelpers.SetPolicy(policy);
    std::vector<RegistryView> views;
    recorder.actions["CreateKeys"] = [&views](InstallContext& c) {
        views.push_back(c.services.registryHelpers.View());
    };
    recorder.actions["Arp"] = recorder.actions["CreateKeys"];
    Install();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], k64BitRegistryView);
    // In the first run both views are 64-bit; in the second, with 64-bit registry processing off,
    // CreateKeys sees the normal view while Arp keeps the 64-bit install view.
    EXPECT_EQ(views[1], k64BitRegistryView); // the install view of a 64-bit install
    policy.processRegistryAs64Bit = false;
    PipelineFixture f;
    f.registryHelpers.SetPolicy(policy);
    views.clear();
    f.recorder.actions["CreateKeys"] = recorder.actions["CreateKeys"];
    f.recorder.actions["Arp"] = recorder.actions["CreateKeys"];
    f.Install();
    EXPECT_EQ(views, (std::vector<RegistryView>{kNormalRegistryView, k64BitRegistryView}));
}

TEST_F(PipelineTest, TheUninstallerIsWrittenFromTheResourceIntoAPrivateFolderThatGoesAtTheEnd) {
    std::string written;
    recorder.actions["Copy"] = [&](InstallContext& c) {
        // Read at copy time, while the extracted uninstaller still exists.
        written = memory.ContentOf(c.items.installItems[1].source);
    };
    ASSERT_EQ(Install().result, InstallOutcome::Result::Installed);
    EXPECT_EQ(written, "MZ!");
    const InstallItem& slot = items.installItems[1];
    // The copy lives in a per-run folder under the temp folder, and slot 1 targets the program
    // folder under the configured uninstaller name.
    EXPECT_EQ(slot.source, "C:\\TEMP\\run1\\Uninstall-Demo.exe");
    EXPECT_EQ(slot.target, "C:\\Program Files\\Demo\\Uninstall-Demo.exe");
    EXPECT_EQ(context.paths.uninstallerPath, slot.target);
    EXPECT_FALSE(memory.IsFile("C:\\TEMP\\Uninstall-Demo.exe")); // no shared, guessable name
    // A successful install leaves neither the copy nor the folder in the user's temp folder.
    EXPECT_FALSE(memory.IsFile(slot.source));
    // Both the copy and its run folder are gone once the install succeeds.
    EXPECT_FALSE(memory.IsFolder("C:\\TEMP\\run1"));
}

TEST_F(PipelineTest, TestModeCopiesTheUninstallerBesideTheSetupProgram) {
    // A file of this name beside the setup program, in the fixture's own folder, is copied instead
    // of the resource, and the log says so.
    memory.AddFile("D:\\SETUP\\QVLUninstaller.exe", "test uninstaller");
    std::string written;
    recorder.actions["Copy"] = [&](InstallContext& c) {
        written = memory.ContentOf(c.items.installItems[1].source);
    };
    Install();
    EXPECT_EQ(written, "test uninstaller");
    log.Flush();
    EXPECT_NE(LogBody().find(Timed(" - Uninstaller TEST mode - using QVLUninstaller.exe in "
                                   "current path instead of extracting from resource\r\n")),
              std::string::npos);
}

TEST_F(PipelineTest, APatchInstallsUnderThePatchedProgramsUninstallerName) {
    MakePatch();
    Install();
    // A patch replaces the configured uninstaller name with the earlier install's, taken from its
    // uninstaller path.
    EXPECT_EQ(settings.uninstallerName, "Uninstall-Old.exe");
    EXPECT_EQ(items.installItems[1].target, "C:\\Program Files\\Demo\\Uninstall-Old.exe");
}

// An empty uninstaller name turns uninstall support off: slot 1 stays empty, no run temp folder is
// made and the log records it as disabled.
TEST_F(PipelineTest, WithoutUninstallSupportNothingIsPrepared) {
    settings.uninstallerName.clear();
    Install();
    EXPECT_EQ(items.installItems[1].source, "");
    EXPECT_TRUE(context.paths.runTempFolder.empty());
    EXPECT_NE(memory.ContentOf(log.FilePath()).find("Uninstall Support: DISABLED"),
              std::string::npos);
}

// Rules the cases show: a copy in the source folder over 100 KB is taken whatever its name (101 KB
// yes, 100 KB no); the program's folder is used only if no copy in the source reached 100 KB;
// every copy targets the same qvlexec.dat, and none is taken for a patch or over one already in
// the folder. The update module in the temp folder is added only if this run placed it and not
// with /PS.
TEST_F(PipelineTest, SetupCopiesAndTheUpdateModuleBecomeInstallItems) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, size_t>> files; // path, kilobytes
        std::string exeFolder;
        std::string declaredType;
        std::string commandArgs;
        std::vector<std::pair<std::string, std::string>> expected;
        bool downloaderPlaced = true; // QVLIU.exe is this run's own copy
    };
    const std::string exec = "C:\\Program Files\\Demo\\qvlexec.dat";
    const std::vector<Case> cases = {
        {"two large copies",
         {{"D:\\SETUP\\Setup.exe", 150}, {"D:\\SETUP\\Yorn1.exe", 300}},
         "",
         kTypeApplication,
         "/BS",
         {{"D:\\SETUP\\Setup.exe", exec}, {"D:\\SETUP\\Yorn1.exe", exec}}},
        {"small copies are not taken",
         {{"D:\\SETUP\\Setup.exe", 100}, {"D:\\SETUP\\SetupProgram.exe", 101}},
         "",
         kTypeApplication,
         "",
         {{"D:\\SETUP\\SetupProgram.exe", exec}}},
        {"the program's folder when the source has none",
         {{"D:\\SETUP\\Yorn2.exe", 99}, {"C:\\Exe\\Setup.exe", 200}},
         "C:\\Exe",
         kTypeApplication,
         "",
         {{"C:\\Exe\\Setup.exe", exec}}},
        {"not when one in the source reached 100 KB",
         {{"D:\\SETUP\\Yorn2.exe", 100}, {"C:\\Exe\\Setup.exe", 200}},
         "C:\\Exe",
         kTypeApplication,
         "",
         {}},
        {"a patch takes none", {{"D:\\SETUP\\Setup.exe", 150}}, "", kTypePatch, "", {}},
        {"not over another product's copy in the folder",
         {{"D:\\SETUP\\Setup.exe", 150}, {exec, 150}},
         "",
         kTypeApplication,
         "",
         {}},
        {"the update module",
         {{"C:\\TEMP\\QVLIU.exe", 10}},
         "",
         kTypeApplication,
         "",
         {{"C:\\TEMP\\QVLIU.exe", "C:\\Program Files\\Demo\\QVLInternetUpdater.exe"}}},
        // A copy this run could not replace is left where it is.
        {"a stale update module",
         {{"C:\\TEMP\\QVLIU.exe", 10}},
         "",
         kTypeApplication,
         "",
         {},
         false},
        {"not from the patch setup stub",
         {{"C:\\TEMP\\QVLIU.exe", 10}},
         "",
         kTypeApplication,
         "/PS",
         {}},
    };
    for (const Case& c : cases) {
        PipelineFixture f;
        // Sizes are in kilobytes, so 101 gives 103,424 bytes.
        for (const auto& [path, kb] : c.files)
            f.memory.AddFile(path, std::string(kb * 1024, 'x'));
        f.run.exeFolder = c.exeFolder;
        // Both types are set alike, so kTypePatch makes a true patch here.
        f.run.installType = c.declaredType;
        f.run.declaredType = c.declaredType;
        f.run.commandArgs = c.commandArgs;
        f.install.downloaderPlaced = c.downloaderPlaced;
        f.Install();
        std::vector<std::pair<std::string, std::string>> added;
        // From slot 2, since slot 1 is the uninstaller's; each added item has error and overwrite
        // modes 0.
        for (int i = 2; i <= f.items.installItems.Count(); ++i) {
            const InstallItem& item = f.items.installItems[i];
            EXPECT_EQ(item.errorMode, 0);
            EXPECT_EQ(item.overwriteMode, 0);
            added.emplace_back(item.source, item.target);
        }
        EXPECT_EQ(added, c.expected) << c.name;
    }
    // A detected update module is also logged, followed by an empty line.
    PipelineFixture f;
    f.memory.AddFile("C:\\TEMP\\QVLIU.exe", "module");
    f.install.downloaderPlaced = true;
    f.Install();
    f.log.Flush();
    EXPECT_NE(f.LogBody().find(Timed(" - Internet Update Module was detected and has been added "
                                     "to be installed\r\n\r\n")),
              std::string::npos);
}

TEST_F(PipelineTest, ExistingTargetsSendTheUserBackToChooseAgain) {
    // A copy that asks for a restart makes the run StartOver: it stops after Copy and clears both
    // the restart and the install-running flags.
    recorder.actions["Copy"] = [](InstallContext& c) { c.flags.restartRequested = true; };
    InstallOutcome outcome = Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::StartOver);
    EXPECT_EQ(calls.back(), "Copy");
    EXPECT_FALSE(context.flags.restartRequested);
    EXPECT_FALSE(install.doingTheInstall);
    EXPECT_FALSE(log.IsOpen());
    // An interactive run deletes the log and the run temp folder; a very silent run keeps the log.
    EXPECT_FALSE(memory.IsFile(log.FilePath())); // interactive: the log goes
    EXPECT_FALSE(memory.IsFolder(context.paths.runTempFolder));

    PipelineFixture silent;
    silent.run.silentLevel = SilentLevel::VerySilent;
    silent.recorder.actions["Copy"] = recorder.actions["Copy"];
    EXPECT_EQ(silent.Install().result, InstallOutcome::Result::StartOver);
    EXPECT_TRUE(silent.memory.IsFile(silent.log.FilePath()));
}

// A file already in the program folder must survive, while placed files and a journalled link must
// go when CreateKeys fails.
TEST_F(PipelineTest, AFailingStageIsRolledBackToTheStartingState) {
    memory.AddFile(install.programPath + "\\existing.txt", "before");
    auto before = Tree();
    recorder.copyFiles = {"a.exe", "b.dll"};
    recorder.actions["Links"] = [](InstallContext& c) {
        c.services.files.WriteText("C:\\Desktop.lnk", "link");
        c.journal.Append(undo::LinkPlaced{"C:\\Desktop.lnk"});
    };
    recorder.results["CreateKeys"] = StageResult::Failure(5, "Access is denied.", std::nullopt);

    InstallOutcome outcome = Install();

    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    ASSERT_TRUE(outcome.notice);
    // The failure shows notice 37, with a fixed return text for silent runs, and offers to keep
    // the log.
    EXPECT_EQ(outcome.notice->messageNumber, 37);
    EXPECT_EQ(outcome.notice->silentReturnText, "An error occurred while trying to install.");
    EXPECT_TRUE(outcome.offerKeepLog);
    EXPECT_EQ(calls.back(), "CreateKeys");
    auto after = Tree();
    after.erase(log.FilePath());
    // The log is taken out of both trees, since the run writes it.
    before.erase(log.FilePath());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(log.IsOpen());
    std::string text = memory.ContentOf(log.FilePath());
    // The stage's last line, the rollback, and the critical block last of all.
    const size_t stage = text.find(Timed(" - BEGIN Processing Registry CreateKey Statements\r\n") +
                                   Timed(" - BEGIN Rolling back the installation\r\n"));
    // The failing stage's BEGIN line is followed directly by the rollback; its END line never
    // appears and the critical block closes the log.
    EXPECT_NE(stage, std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(Timed(" - END Rolling back the installation\r\n") +
                               "**CRITICAL ERROR ENCOUNTERED!**\r\nERROR NUMBER: 5\r\n"
                               "ERROR DESCRIPTION: Access is denied.\r\n\r\n"
                               "**INSTALL FAILED!**\r\n"))
        << text;
    EXPECT_EQ(text.find("END Processing Registry CreateKey"), std::string::npos);
}

TEST_F(PipelineTest, AStepsOwnNoticeAndChoicesCarryThrough) {
    StageResult refused = StageResult::Failure(0, "", Report::Message(58));
    // A step may fail with its own notice and opt out of the critical block and the rollback;
    // neither then shows in the log.
    refused.writeCriticalError = false;
    refused.rollBack = false;
    MakeUpgrade();
    recorder.results["RunningProcesses"] = refused;
    InstallOutcome outcome = Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    EXPECT_EQ(outcome.notice->messageNumber, 58);
    EXPECT_EQ(memory.ContentOf(log.FilePath()).find("CRITICAL"), std::string::npos);
    EXPECT_EQ(memory.ContentOf(log.FilePath()).find("Rolling back"), std::string::npos);
}

TEST_F(PipelineTest, ALogThatCannotBeCreatedStopsBeforeAnything) {
    files.SetFault(
        [](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            // Only writes to the install log fail, so the run stops before any step is called.
            if (call.op == "WriteText" && call.path.find("Install Log-") != std::string::npos)
                return winerr::kAccessDenied;
            return std::nullopt;
        });
    InstallOutcome outcome = Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    EXPECT_EQ(outcome.notice->text, kLogNotCreatedText);
    EXPECT_EQ(outcome.notice->silentReturnText, "The Installation Log file cannot be created.");
    EXPECT_TRUE(calls.empty());
}

// Without the uninstaller resource the run fails before the copy and leaves no run temp folder.
TEST_F(PipelineTest, AMissingUninstallerResourceFailsTheInstall) {
    resources.resources.clear();
    InstallOutcome outcome = Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Copy"), calls.end());
    EXPECT_FALSE(memory.IsFolder(context.paths.runTempFolder));
}

TEST_F(PipelineTest, ACancelBeforeTheCommitRollsBackAndAfterItRunsTheUninstaller) {
    recorder.copyFiles = {"a.exe"};
    auto before = Tree();
    // The cancel comes at the first event pump during the copy, before the commit, so everything
    // is rolled back and notice 72 is shown.
    observer.cancelAfterPumps = 1; // clicked while the copy let events run
    InstallOutcome outcome = Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Cancelled);
    EXPECT_EQ(outcome.notice->messageNumber, 72);
    EXPECT_FALSE(outcome.runUninstaller);
    auto after = Tree();
    after.erase(log.FilePath());
    before.erase(log.FilePath());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(memory.ContentOf(log.FilePath())
                    .ends_with(Timed(" - END Rolling back the installation\r\n") +
                               "**USER CANCELLED INSTALLATION!**\r\n\r\n**INSTALL FAILED!**\r\n"))
        << memory.ContentOf(log.FilePath());

    PipelineFixture committed;
    committed.recorder.copyFiles = {"a.exe"};
    // RunPrograms runs after the commit, so a cancel armed there leaves the install in place and
    // asks for the uninstaller instead.
    committed.recorder.actions["RunPrograms"] = [&committed](InstallContext&) {
        committed.observer.cancelAfterPumps = 1;
    };
    outcome = committed.Install();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Cancelled);
    EXPECT_TRUE(outcome.runUninstaller);
    EXPECT_TRUE(committed.memory.IsFile("C:\\Program Files\\Demo\\a.exe")); // left to it
}

// The definition lines are still there when the copy runs and empty by the time the run ends.
TEST_F(PipelineTest, TheDefinitionLinesAreFreedAfterTheCopy) {
    definitionLines.Append("<PROGRAMINFO>");
    size_t seenByCopy = 0;
    recorder.actions["Copy"] = [&](InstallContext& c) {
        seenByCopy = c.definitionLines.All().size();
    };
    Install();
    EXPECT_EQ(seenByCopy, 1u);
    EXPECT_TRUE(definitionLines.Empty());
}

TEST(PipelineTable, NamesEveryStageOnceInItsFixedOrder) {
    std::vector<std::string> names;
    for (const PipelineStage& stage : InstallPipelineStages())
        names.push_back(stage.name);
    // The 29 stages, and the package seal's check before the first change.
    EXPECT_EQ(names.size(), 30u);
    // Fixed positions: Start first, the package seal fourth, Copy thirteenth, Finish last.
    EXPECT_EQ(names.front(), "Start");
    EXPECT_EQ(names[3], "Package seal");
    EXPECT_EQ(names[12], "Copy");
    EXPECT_EQ(names.back(), "Finish");
}

} // namespace
} // namespace qvl
