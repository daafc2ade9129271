// A run of setup that was ended half-way (a crash, the process ended) leaves
// its journal file behind; the next run for the same product undoes that run
// before it changes anything, logs it, and then installs as usual.

#include <gtest/gtest.h>

#include "pipeline_fixture.h"
#include "setup/engine/journal_file.h"
#include "setup/engine/journal_recovery.h"
#include "setup/pipeline/pipeline.h"

#include <map>
#include <stdexcept>

namespace qvl {
namespace {

using testing::PipelineFixture;

struct Ended : std::runtime_error {
    Ended() : std::runtime_error("the process was ended") {}
};

struct UnfinishedRunTest : ::testing::Test {
    PipelineFixture first, next;

    std::string JournalPath() { return JournalPathFor("C:\\TEMP", "Demo"); }
    // The machine apart from the install log, which a run keeps for the user.
    static std::map<std::string, std::string> TreeWithoutLog(PipelineFixture& run) {
        auto tree = run.Tree();
        tree.erase(run.log.FilePath());
        return tree;
    }
};

TEST_F(UnfinishedRunTest, TheNextRunUndoesAnEndedRunFirstAndLeavesNoJournalWhenItSucceeds) {
    first.recorder.copyFiles = {"a.exe", "b.dll"};
    first.memory.AddFile("C:\\Program Files\\Demo\\b.dll", "the user's own b.dll");
    first.recorder.actions["Copy"] = [this](InstallContext& c) {
        // The copy backs up what it replaces, as the copy engine does.
        const std::string b = "C:\\Program Files\\Demo\\b.dll";
        first.memory.AddFile("C:\\TEMP\\b.bak", "the user's own b.dll");
        c.journal.Append(undo::FileBackedUp{b, "C:\\TEMP\\b.bak", true});
    };
    const auto before = TreeWithoutLog(first);
    // The run is ended in the middle of the registry stage, after the copy.
    first.recorder.actions["CreateKeys"] = [](InstallContext&) { throw Ended(); };
    EXPECT_THROW(RunInstallPipeline(first.context, first.steps, true), Ended);
    ASSERT_TRUE(first.memory.IsFile(JournalPath()));
    ASSERT_TRUE(first.memory.IsFile("C:\\Program Files\\Demo\\a.exe"));
    ASSERT_EQ(first.memory.ContentOf("C:\\Program Files\\Demo\\b.dll"), "new b.dll");

    // The next run starts on the machine the ended run left.
    next.memory = first.memory;
    next.recorder.copyFiles = {};
    next.recorder.actions["Associations"] = [this, &before](InstallContext&) {
        // Undone before the run's own work begins: the machine is as before the ended run.
        auto now = TreeWithoutLog(next);
        now.erase(JournalPath()); // this run's own journal, begun
        EXPECT_EQ(now, before);
    };
    InstallOutcome outcome = RunInstallPipeline(next.context, next.steps, true);
    EXPECT_EQ(outcome.result, InstallOutcome::Result::Installed);
    const std::vector<std::string> lines = next.LogLines();
    const auto begin = std::find(lines.begin(), lines.end(),
                                 " - BEGIN Rolling back an unfinished earlier run of this setup, "
                                 "as its journal " +
                                     JournalPath() + " records");
    ASSERT_NE(begin, lines.end()) << next.LogText();
    EXPECT_EQ(std::vector<std::string>(begin + 1, std::find(begin, lines.end(), "")),
              std::vector<std::string>{
                  " - END Rolling back an unfinished earlier run of this setup (5 of 5 changes "
                  "undone)"});
    EXPECT_FALSE(next.memory.IsFile(JournalPath()));
}

TEST_F(UnfinishedRunTest, ARunThatFailsAndRollsBackLeavesNothingForTheNextRun) {
    first.recorder.copyFiles = {"a.exe"};
    first.recorder.results["SetValues"] = StageResult::Failure(5, "Access is denied.", {});
    const auto before = TreeWithoutLog(first);
    EXPECT_EQ(RunInstallPipeline(first.context, first.steps, true).result,
              InstallOutcome::Result::Failed);
    EXPECT_EQ(TreeWithoutLog(first), before); // no journal file either
}

} // namespace
} // namespace qvl
