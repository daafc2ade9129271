// The hook a patch adds to the patched program's uninstall file is undone
// with the rest of the patch: the file is backed up (a plain journal entry,
// replayable by another process) before it changes.

#include <gtest/gtest.h>

#include "pipeline_fixture.h"
#include "setup/engine/rollback.h"
#include "setup/steps/patch_stage.h"

#include <algorithm>

namespace qvl {
namespace {

// The patched uninstall file's text before any hook: a section holding one path, then an end line.
// Every test compares the file back to these exact bytes.
constexpr const char* kOriginal = "<UNINSTALLFILES>\r\nC:\\App\\a.exe\r\n</UNINSTALLFILES>\r\n"
                                  "*****END\r\n";

// The real patch stage, which can ask for a cancel right after the hook.
class CancellingPatch : public PatchStep {
  public:
    // Wraps the real stage, so the pipeline does true patch processing; only
    // SpecialPatchProcessing adds behaviour, and EndPatch is passed straight through.
    CancellingPatch(PatchStage& stage, fakes::RecordingObserver& observer)
        : stage_(stage), observer_(observer) {}
    bool cancelAfterHook = false;
    StageResult SpecialPatchProcessing(InstallContext& context) override {
        StageResult result = stage_.SpecialPatchProcessing(context);
        // The cancel is armed only after the real stage has returned, so the hook is already
        // written when the observer next reports a cancel.
        if (cancelAfterHook) {
            // max keeps a pump count that is already above one instead of lowering it.
            observer_.pumps = std::max(observer_.pumps, 1);
            observer_.cancelAfterPumps = 1;
        }
        return result;
    }
    StageResult EndPatch(InstallContext& context) override { return stage_.EndPatch(context); }

  private:
    PatchStage& stage_;
    fakes::RecordingObserver& observer_;
};

struct PatchRollbackTest : ::testing::Test, testing::PipelineFixture {
    PatchStage stage;
    CancellingPatch patch{stage, observer};
    // The sixth slot, the patch step, is the cancelling wrapper; every other slot is the shared
    // recorder, so only patch processing does real work here.
    PipelineSteps patchSteps{recorder, recorder, recorder, recorder, recorder, patch,   recorder,
                             recorder, recorder, recorder, recorder, recorder, recorder};
    const std::string patched = install.programPath + "\\QVLun.dat";

    PatchRollbackTest() {
        MakePatch();
        // The earlier install's uninstall file is the one the stage hooks, and its uninstaller
        // path is what the patch reuses.
        previous.previousUninstallFile = patched;
        previous.previousUninstallerPath = install.programPath + "\\Uninstall-Demo.exe";
        memory.AddFile(patched, kOriginal, fileattr::kHidden | fileattr::kReadOnly);
        // The new uninstall file; a finished patch leaves a hook naming it (see the
        // completed-patch test).
        context.paths.uninstallFilePath = install.programPath + "\\QVLun1.dat";
    }
    InstallOutcome Patch() { return RunInstallPipeline(context, patchSteps, true); }
    // The log is written during the run, so it is dropped before trees taken before and after are
    // compared.
    std::map<std::string, std::string> TreeWithoutLog() {
        auto tree = Tree();
        tree.erase(log.FilePath());
        return tree;
    }
};

TEST_F(PatchRollbackTest, TheHookIsJournalledAsABackupOfTheUninstallFile) {
    // The stage is called directly here, outside the pipeline, so the log is opened by hand first.
    ASSERT_TRUE(log.Open(
        "Demo", {run.tempFolder, run.sourceFolder, install.programPath, run.windowsFolder}));
    auto before = TreeWithoutLog();
    ASSERT_FALSE(stage.SpecialPatchProcessing(context).Failed());
    EXPECT_NE(memory.ContentOf(patched), kOriginal);
    bool backedUp = false;
    for (const undo::Entry& entry : journal.Entries()) {
        // No journal entry may be a custom undo, and a backup of the patched file marked for
        // restore on rollback must be among them.
        EXPECT_FALSE(std::holds_alternative<undo::CustomUndo>(entry));
        if (auto backup = std::get_if<undo::FileBackedUp>(&entry))
            backedUp |= backup->original == patched && backup->restoreOnRollback;
    }
    EXPECT_TRUE(backedUp);

    // Replaying the journal restores the file and leaves the tree as it was before the stage ran.
    RollbackInstall(context);
    EXPECT_EQ(memory.ContentOf(patched), kOriginal);
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(PatchRollbackTest, APatchThatFailsAfterTheHookTakesItOut) {
    auto before = TreeWithoutLog();
    // SetValues runs after SpecialPatch in a patch run, so this failure comes with the hook
    // already in place.
    recorder.results["SetValues"] = StageResult::Failure(5, "Access is denied.", std::nullopt);

    InstallOutcome outcome = Patch();

    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    EXPECT_EQ(memory.ContentOf(patched), kOriginal);
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(PatchRollbackTest, APatchCancelledAfterTheHookTakesItOut) {
    auto before = TreeWithoutLog();
    patch.cancelAfterHook = true;

    InstallOutcome outcome = Patch();

    EXPECT_EQ(outcome.result, InstallOutcome::Result::Cancelled);
    // The cancel falls before the commit, so the outcome is a rollback rather than a run of the
    // uninstaller.
    EXPECT_FALSE(outcome.runUninstaller);
    EXPECT_EQ(memory.ContentOf(patched), kOriginal);
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(PatchRollbackTest, ACompletedPatchKeepsTheHookAndNoBackup) {
    ASSERT_EQ(Patch().result, InstallOutcome::Result::Installed);
    // After success the hook stays, naming the new uninstall file with /AUTO, and the hook's
    // temporary file is gone.
    EXPECT_NE(memory.ContentOf(patched).find("QVLun1.dat /AUTO"), std::string::npos);
    EXPECT_FALSE(memory.IsFile(install.programPath + "\\" + kPatchHookTempFile));
}

// Writing the hooked file runs out of disk half-way: the original comes back.
TEST_F(PatchRollbackTest, AHookWrittenOnlyHalfIsUndone) {
    auto before = TreeWithoutLog();
    // With partial writes on, the faulting write leaves part of the text in the file before it
    // fails with disk full.
    files.SetPartialWrites(true);
    files.SetFault(
        [this](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "WriteText" && call.path == patched) return winerr::kDiskFull;
            return std::nullopt;
        });
    InstallOutcome outcome = Patch();
    // The fault is cleared before the checks, so nothing that runs after the pipeline is hit by
    // it.
    files.SetFault({});
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Failed);
    EXPECT_EQ(memory.ContentOf(patched), kOriginal);
    EXPECT_EQ(TreeWithoutLog(), before);
}

} // namespace
} // namespace qvl
