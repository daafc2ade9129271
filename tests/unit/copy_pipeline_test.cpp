// The copy engine inside the install pipeline: what a whole run leaves on
// the machine, for success, a strict failure and existing targets.

#include <gtest/gtest.h>

#include "fakes/fake_component_host.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_restart_replacement.h"
#include "pipeline_fixture.h"
#include "setup/engine/copy_engine.h"

namespace qvl {
namespace {

// The fakes are declared before engine because members initialise in declaration order, and
// CopyEngine is built from references to all three.
struct CopyPipelineTest : ::testing::Test, testing::PipelineFixture {
    fakes::FakeFileVersions versions;
    fakes::FakeComponentHost components;
    fakes::FakeRestartReplacement restart;
    CopyEngine engine{{versions, components, restart}};
    // Only the first of the thirteen step slots is the real copy engine; the other twelve are the
    // fixture's recorder, so the in-memory disk changes only through copying.
    PipelineSteps realSteps{engine,   recorder, recorder, recorder, recorder, recorder, recorder,
                            recorder, recorder, recorder, recorder, recorder, recorder};
    // Target paths in the tests are built from this folder, and ProductTree keeps only paths that
    // start with it.
    const std::string app = "C:\\Program Files\\Demo";

    CopyPipelineTest() {
        // The constructor stages a source tree of three files under D:\SETUP\bin and adds two
        // items: a recursive wildcard copy of that tree into the program folder and a single
        // readme copy.
        run.installScope = 1;
        memory.AddFile("D:\\SETUP\\bin\\tool.exe", "tool");
        memory.AddFile("D:\\SETUP\\bin\\data\\one.dat", "1");
        memory.AddFile("D:\\SETUP\\bin\\data\\two.dat", "2");
        // The result of Append is discarded with a void cast.
        static_cast<void>(
            items.installItems.Append({"D:\\SETUP\\bin\\*.*<RECURSIVE>", "<PROGRAMFOLDER>", 1, 0}));
        static_cast<void>(items.installItems.Append(
            {"D:\\SETUP\\readme.txt", "<PROGRAMFOLDER>\\readme.txt", 0, 0}));
        // The readme source can be added after its item because nothing is copied until
        // InstallForReal runs the pipeline.
        memory.AddFile("D:\\SETUP\\readme.txt", "read me");
    }

    // Progress is marked as shown before the run, and the success test then checks the observer's
    // step count for the whole pipeline.
    InstallOutcome InstallForReal() {
        context.flags.progressShown = true;
        return RunInstallPipeline(context, realSteps, true);
    }
    // Snapshots every file under the program folder, skipping paths that contain "Install Log-". A
    // log written during the run therefore does not count as a product change when before and
    // after are compared.
    std::map<std::string, std::string> ProductTree() {
        std::map<std::string, std::string> tree;
        for (const auto& [path, content] : Tree())
            if (path.rfind(app, 0) == 0 && path.find("Install Log-") == std::string::npos)
                tree[path] = content;
        return tree;
    }
};

TEST_F(CopyPipelineTest, InstallsTheTreeTheReadmeAndTheUninstaller) {
    InstallOutcome outcome = InstallForReal();
    ASSERT_EQ(outcome.result, InstallOutcome::Result::Installed);
    EXPECT_EQ(memory.ContentOf(app + "\\tool.exe"), "tool");
    EXPECT_EQ(memory.ContentOf(app + "\\data\\two.dat"), "2");
    EXPECT_EQ(memory.ContentOf(app + "\\readme.txt"), "read me");
    EXPECT_EQ(memory.ContentOf(app + "\\Uninstall-Demo.exe"), "MZ!");
    EXPECT_EQ(observer.progressSteps, 19);
    EXPECT_EQ(context.tally.installedFiles.size(), 4u);
    std::string text = memory.ContentOf(log.FilePath());
    // Each copied file is logged as " - Copy file: " followed by the source, the <TO> separator
    // and the target, ending in CR LF.
    EXPECT_NE(
        text.find(" - Copy file: D:\\SETUP\\bin\\data\\one.dat<TO>" + app + "\\data\\one.dat\r\n"),
        std::string::npos);
    EXPECT_NE(text.find("**PROGRAM INSTALLATION COMPLETE!**"), std::string::npos);
}

TEST_F(CopyPipelineTest, AStrictMissingSourceRollsBackWithMessage37) {
    // This source file is never added to memory, so the item fails after earlier items have
    // already been copied.
    static_cast<void>(
        items.installItems.Append({"D:\\SETUP\\gone.dll", "<PROGRAMFOLDER>\\gone.dll", 1, 0}));
    auto before = ProductTree();
    InstallOutcome outcome = InstallForReal();
    ASSERT_EQ(outcome.result, InstallOutcome::Result::Failed);
    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(outcome.notice->messageNumber, 37);
    // Equal trees before and after show that files copied earlier in the run were removed again.
    EXPECT_EQ(ProductTree(), before);
    EXPECT_NE(memory.ContentOf(log.FilePath()).find("**CRITICAL ERROR ENCOUNTERED!**"),
              std::string::npos);
}

TEST_F(CopyPipelineTest, AnExistingTargetSendsTheUserBackToChooseAgain) {
    // A readme already in the program folder makes the run return StartOver and leaves that file
    // and the rest of the folder as they were.
    memory.AddFile(app + "\\readme.txt", "theirs");
    auto before = ProductTree();
    InstallOutcome outcome = InstallForReal();
    EXPECT_EQ(outcome.result, InstallOutcome::Result::StartOver);
    EXPECT_EQ(ProductTree(), before);
}

} // namespace
} // namespace qvl
