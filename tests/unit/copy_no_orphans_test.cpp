// Copies that fail part-way: nothing the copy engine starts may be lost or
// left behind unjournalled. A replaced file comes back from its backup, a
// target cut short is removed (and journalled before its copy started), and
// the earlier installation's uninstaller is backed up before it is replaced.

#include "copy_engine_fixture.h"
#include "setup/platform/error_text.h"

namespace qvl {
namespace {

using testing::CopyEngineTest;
using Call = fakes::FaultInjectingFileSystem::Call;

// Every copy (system copy and plain byte copy) whose source contains `part`
// fails with a full disk after writing half of the file.
void FailCopiesOf(CopyEngineTest& test, const std::string& part) {
    test.files.SetPartialWrites(true);
    test.files.SetFault([part](const Call& call) -> std::optional<WinError> {
        if ((call.op == "Copy" || call.op == "CopyBytes") &&
            call.path.find(part) != std::string::npos)
            return winerr::kDiskFull;
        return std::nullopt;
    });
}

bool Listed(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

TEST_F(CopyEngineTest, ALenientReplacementWhoseCopyFailsPutsTheOriginalBack) {
    memory.AddFile(src + "\\a.ini", "new settings");
    memory.AddFile("D:\\Other\\a.ini", "old settings", fileattr::kReadOnly);
    memory.AddFile(src + "\\b.txt", "B");
    memory.AddFolder(app);
    AddItem(src + "\\a.ini", "D:\\Other\\a.ini", 0, 1);
    AddItem(src + "\\b.txt", app + "\\b.txt");
    auto before = TreeWithoutLog();
    FailCopiesOf(*this, "SETUP\\a.ini");

    StageResult result = Copy();
    files.SetFault({});

    // The item's failure is logged and the install goes on, with the
    // original file back as it was.
    ASSERT_FALSE(result.Failed());
    EXPECT_EQ(memory.ContentOf("D:\\Other\\a.ini"), "old settings");
    EXPECT_TRUE(memory.GetAttributes("D:\\Other\\a.ini").attributes & fileattr::kReadOnly);
    EXPECT_TRUE(Logged(" - ERROR 112: " + DescribeWinError(winerr::kDiskFull)));
    EXPECT_TRUE(Logged(" - Original file put back"));
    EXPECT_FALSE(Listed(tally().installedFiles, "D:\\Other\\a.ini"));
    EXPECT_EQ(memory.ContentOf(app + "\\b.txt"), "B");

    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(CopyEngineTest, ALenientPatchOfAWildcardFileWhoseCopyFailsPutsTheOriginalBack) {
    run.installType = run.declaredType = kTypePatch;
    memory.AddFile(src + "\\fix\\one.dll", "new one");
    memory.AddFile(app + "\\one.dll", "old one", fileattr::kHidden);
    AddItem(src + "\\fix\\*.dll", app, 0);
    auto before = TreeWithoutLog();
    FailCopiesOf(*this, "fix\\one.dll");

    ASSERT_FALSE(Copy().Failed());
    files.SetFault({});
    EXPECT_EQ(memory.ContentOf(app + "\\one.dll"), "old one");
    EXPECT_TRUE(memory.GetAttributes(app + "\\one.dll").attributes & fileattr::kHidden);
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(CopyEngineTest, ALenientCopyCutShortLeavesNoPartOfItsTarget) {
    memory.AddFile(src + "\\big.dat", "0123456789");
    memory.AddFile(src + "\\small.txt", "S");
    AddItem(src + "\\big.dat", app + "\\big.dat", 0);
    AddItem(src + "\\small.txt", app + "\\small.txt", 0);
    bool journalledFirst = false;
    files.SetPartialWrites(true);
    files.SetFault([&](const Call& call) -> std::optional<WinError> {
        if (call.path.find("big.dat") == std::string::npos) return std::nullopt;
        if (call.op == "Copy") {
            // The entry is in the journal before the copy starts.
            for (const undo::Entry& entry : journal.Entries())
                if (auto placed = std::get_if<undo::FilePlaced>(&entry))
                    journalledFirst |= placed->path == app + "\\big.dat";
            return winerr::kAccessDenied;
        }
        // The plain copy, the fallback, runs out of disk half-way.
        if (call.op == "CopyBytes") return winerr::kDiskFull;
        return std::nullopt;
    });

    ASSERT_FALSE(Copy().Failed());
    files.SetFault({});
    EXPECT_TRUE(journalledFirst);
    EXPECT_FALSE(memory.IsFile(app + "\\big.dat"));
    EXPECT_TRUE(Logged(" - Remove the partly copied file"));
    EXPECT_EQ(tally().installedFiles, std::vector<std::string>{app + "\\small.txt"});
}

TEST_F(CopyEngineTest, AStrictCopyCutShortIsJournalledSoTheRollbackRemovesIt) {
    memory.AddFile(src + "\\big.dat", "0123456789");
    AddItem(src + "\\big.dat", app + "\\big.dat");
    auto before = TreeWithoutLog();
    FailCopiesOf(*this, "big.dat");

    StageResult result = Copy();
    files.SetFault({});
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.errorNumber, static_cast<int32_t>(winerr::kDiskFull));
    EXPECT_TRUE(Listed(PlacedPaths(), app + "\\big.dat"));
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
}

// The wildcard copy's one call per file (a copy that refuses to replace) cut
// short: the half file is this run's, not one that was there before.
TEST_F(CopyEngineTest, AWildcardCopyCutShortIsNotTakenForAnExistingFile) {
    memory.AddFile(src + "\\bin\\one.dat", "1111");
    memory.AddFile(src + "\\bin\\two.dat", "2222");
    memory.AddFile(app + "\\kept.txt", "kept");
    AddItem(src + "\\bin\\*.*", app, 0);
    auto before = TreeWithoutLog();
    FailCopiesOf(*this, "bin\\one.dat");

    StageResult result = Copy();
    files.SetFault({});
    ASSERT_FALSE(result.Failed());
    EXPECT_FALSE(context.flags.restartRequested);
    EXPECT_FALSE(memory.IsFile(app + "\\one.dat"));
    EXPECT_EQ(memory.ContentOf(app + "\\two.dat"), "2222");
    EXPECT_EQ(tally().installedFiles, std::vector<std::string>{app + "\\two.dat"});

    // Strict: the install fails and the rollback leaves the folder as it was.
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
    journal.Clear();
    items.installItems[1].errorMode = 1;
    items.installItems[1].target = app;
    FailCopiesOf(*this, "bin\\one.dat");
    ASSERT_TRUE(Copy().Failed());
    files.SetFault({});
    RollbackInstall(context);
    EXPECT_EQ(TreeWithoutLog(), before);
}

struct UninstallerReplacementTest : CopyEngineTest {
    const std::string temp = "C:\\TEMP\\run1\\Uninstall-Demo.exe";
    const std::string placed = app + "\\Uninstall-Demo.exe";
    UninstallerReplacementTest() {
        context.settings.uninstallerName = "Uninstall-Demo.exe";
        context.paths.uninstallerPath = placed;
        memory.AddFile(temp, "new uninstaller");
        memory.AddFile(placed, "old uninstaller", fileattr::kHidden);
        versions.Set(temp, 2, 0, 0, 0);
        versions.Set(placed, 1, 0, 0, 0);
        AddItem(temp, placed);
    }
};

TEST_F(UninstallerReplacementTest, AFailedCopyLeavesTheEarlierUninstallerToTheRollback) {
    auto before = TreeWithoutLog();
    FailCopiesOf(*this, temp);

    StageResult result = Copy();
    files.SetFault({});
    ASSERT_TRUE(result.Failed()); // the uninstaller is always strict
    ASSERT_EQ(Journalled<undo::FileBackedUp>().size(), 1u);
    EXPECT_EQ(Journalled<undo::FileBackedUp>()[0].original, placed);

    RollbackInstall(context);
    EXPECT_EQ(memory.ContentOf(placed), "old uninstaller");
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(UninstallerReplacementTest, TheBackupIsKeptUntilTheInstallIsThrough) {
    ASSERT_FALSE(Copy().Failed());
    EXPECT_EQ(memory.ContentOf(placed), "new uninstaller");
    const std::string backup = "C:\\TEMP\\run1\\QVLold-Uninstall-Demo.exe";
    EXPECT_EQ(context.paths.uninstallerBackup, backup);
    EXPECT_EQ(memory.ContentOf(backup), "old uninstaller");

    // A later stage fails: the rollback puts the earlier uninstaller back.
    RollbackInstall(context);
    EXPECT_EQ(memory.ContentOf(placed), "old uninstaller");
    EXPECT_FALSE(memory.IsFile(backup));
}

} // namespace
} // namespace qvl
