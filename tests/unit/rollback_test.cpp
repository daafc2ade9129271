/*
 * Tests RollbackInstall on an in-memory machine. The fixture seeds files and a registry value and
 * opens the install log. InstallSomething then makes changes the way an install does, appending a
 * journal entry right after each one succeeds. The tests compare the whole file tree before and
 * after rollback. The shared system file is the one expected leftover, and the log's own path is
 * taken out of every comparison because the log is written during the run. An entry whose undo
 * fails stays in the journal, in its original order, so a later rollback can finish it.
 */
#include <gtest/gtest.h>

#include "install_fixture.h"
#include "setup/engine/rollback.h"

#include <string>
#include <vector>

namespace qvl {
namespace {

using testing::InstallFixture;

// No terminating zero, so RegistryText gives back exactly "old" or "new".
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

struct RollbackTest : ::testing::Test, InstallFixture {
    const std::string app = "C:\\Program Files\\Demo";
    const std::string runKey = "SOFTWARE\\Demo";

    RollbackTest() {
        memory.AddFile(app + "\\a.dll", "old a");
        memory.AddFile(app + "\\keep.txt", "user data");
        memory.AddFile("C:\\Users\\Desktop\\other.lnk", "someone else's");
        registry.PutValue(regroot::kCurrentUser, runKey, "Mode", regtype::kSz, Bytes("old"));
        // The tests erase log.FilePath() from both trees wherever they compare, because the log
        // file exists and changes across the rollback.
        EXPECT_TRUE(log.Open("Demo", {run.tempFolder, run.sourceFolder, app, run.windowsFolder}));
    }

    // What an install does, each change journalled right after it succeeded.
    void Place(const std::string& path, const std::string& content,
               undo::FileRole role = undo::FileRole::Product) {
        ASSERT_EQ(memory.WriteText(path, content), 0u) << path;
        journal.Append(undo::FilePlaced{path, role});
    }
    void MakeFolder(const std::string& path) {
        ASSERT_EQ(memory.CreateFolder(path), 0u) << path;
        journal.Append(undo::FolderMade{path});
    }
    // The backup is copied and journalled as FileBackedUp before the original is deleted, so
    // rollback can bring back "old a". The read-only and hidden attributes set afterwards must not
    // stop rollback from removing the backup folder, because the tree comparison covers it.
    void InstallSomething() {
        MakeFolder(app + "\\sub");
        Place(app + "\\sub\\one.txt", "1");
        Place(app + "\\sub\\two.txt", "2");
        // Replace a.dll with a backup.
        MakeFolder(app + "\\OverwriteFileBackups");
        MakeFolder(app + "\\OverwriteFileBackups\\1");
        Place(app + "\\OverwriteFileBackups\\1\\ovindex.dat", "", undo::FileRole::Support);
        ASSERT_EQ(memory.Copy(app + "\\a.dll", app + "\\OverwriteFileBackups\\1\\a.dll", false),
                  0u);
        journal.Append(
            undo::FileBackedUp{app + "\\a.dll", app + "\\OverwriteFileBackups\\1\\a.dll"});
        ASSERT_EQ(memory.Delete(app + "\\a.dll"), 0u);
        Place(app + "\\a.dll", "new a");
        memory.SetAttributes(app + "\\OverwriteFileBackups\\1\\ovindex.dat", fileattr::kReadOnly);
        memory.SetAttributes(app + "\\OverwriteFileBackups", fileattr::kHidden);
        // A file in use, parked for the restart.
        Place(app + "\\qvlprocren1.dat", "new b", undo::FileRole::Support);
        // The entry names the parked file and b.dll, the name it was to take. b.dll never existed,
        // so after rollback it must not exist either.
        journal.Append(undo::FileParkedForRestart{app + "\\qvlprocren1.dat", app + "\\b.dll"});
        // A shared system file and its registration stay.
        Place("C:\\WINDOWS\\system32\\shared.ocx", "ocx", undo::FileRole::SystemFile);
        journal.Append(undo::SystemFileRegistered{"C:\\WINDOWS\\system32\\shared.ocx", false});
        // A link, registry changes and a change only its step can undo.
        Place("C:\\Users\\Desktop\\Demo.lnk", "link");
        journal.Append(undo::LinkPlaced{"C:\\Users\\Desktop\\Demo.lnk"});
        registry.PutValue(regroot::kCurrentUser, runKey, "Mode", regtype::kSz, Bytes("new"));
        journal.Append(undo::RegistryChange{undo::RegistryChange::Action::ValueWritten,
                                            regroot::kCurrentUser, runKey, "Mode", 0,
                                            undo::RegistryValue{regtype::kSz, Bytes("old")}});
        // AddKey makes Inner together with its parent. The two KeyCreated entries are journalled
        // parent first, and the second one carries the 64-bit view that the first test checks is
        // used for the deletion.
        registry.AddKey(regroot::kLocalMachine, "SOFTWARE\\Demo\\Inner");
        journal.Append(undo::RegistryChange{undo::RegistryChange::Action::KeyCreated,
                                            regroot::kLocalMachine,
                                            "SOFTWARE\\Demo",
                                            "",
                                            0,
                                            {}});
        journal.Append(undo::RegistryChange{undo::RegistryChange::Action::KeyCreated,
                                            regroot::kLocalMachine,
                                            "SOFTWARE\\Demo\\Inner",
                                            "",
                                            regaccess::kWow64_64Key,
                                            {}});
        registry.PutValue(regroot::kLocalMachine, "SOFTWARE\\Demo\\Inner", "Path", regtype::kSz,
                          Bytes(app));
        // std::nullopt as the earlier value means "Path" did not exist before, so undoing the
        // entry removes it instead of writing something back.
        journal.Append(undo::RegistryChange{undo::RegistryChange::Action::ValueWritten,
                                            regroot::kLocalMachine, "SOFTWARE\\Demo\\Inner", "Path",
                                            regaccess::kWow64_64Key, std::nullopt});
        // The lambda captures this, so running the custom undo leaves its label in undoneSteps,
        // where the first test checks that it ran exactly once.
        journal.Append(undo::CustomUndo{"restore point 7", [this](InstallContext&) {
                                            undoneSteps.push_back("restore point 7");
                                            return winerr::kSuccess;
                                        }});
    }

    std::string RegistryText(uint32_t root, const std::string& key, const std::string& name) {
        const auto* bytes = registry.ValueBytes(root, key, name, nullptr);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    std::vector<std::string> undoneSteps;
};

// erase returning 1 shows that the shared system file is still there after rollback. Apart from it
// and the log, the tree must equal the snapshot exactly.
TEST_F(RollbackTest, PutsTheMachineBackAsItWasExceptSharedSystemFiles) {
    auto before = Tree();
    InstallSomething();
    ASSERT_NE(Tree(), before);

    RollbackInstall(context);

    auto after = Tree();
    EXPECT_EQ(after.erase("C:\\WINDOWS\\system32\\shared.ocx"), 1u);
    before.erase(log.FilePath());
    after.erase(log.FilePath());
    EXPECT_EQ(after, before);
    EXPECT_EQ(memory.ContentOf(app + "\\a.dll"), "old a");
    EXPECT_EQ(RegistryText(regroot::kCurrentUser, runKey, "Mode"), "old");
    EXPECT_FALSE(registry.HasKey(regroot::kLocalMachine, "SOFTWARE\\Demo"));
    EXPECT_EQ(undoneSteps, std::vector<std::string>{"restore point 7"});
    EXPECT_TRUE(journal.Empty());
    // The key made in the 64-bit view is deleted in that view.
    bool deletedInView = false;
    for (const auto& call : registry.Calls())
        deletedInView |= call.op == "DeleteSubkeyInView" && call.access == regaccess::kWow64_64Key;
    EXPECT_TRUE(deletedInView);
    // BEGIN and END next to each other, both with the fixture's time, show that no failure line
    // was logged in between.
    EXPECT_NE(LogText().find(std::string(testing::kFixtureNow) +
                             " - BEGIN Rolling back the installation\r\n" + testing::kFixtureNow +
                             " - END Rolling back the installation\r\n"),
              std::string::npos);
}

// The fault makes only the deletion of two.txt fail with error 32. Undo runs in reverse journal
// order: two.txt is undone before "sub", so "sub" is not empty and fails with 145, while a.dll,
// journalled earlier, is still restored.
TEST_F(RollbackTest, GoesOnPastFailuresAndKeepsThemForASecondRollback) {
    auto before = Tree();
    InstallSomething();
    files.SetFault(
        [&](const fakes::FaultInjectingFileSystem::Call& call) -> std::optional<WinError> {
            if (call.op == "Delete" && call.path == app + "\\sub\\two.txt")
                return winerr::kSharingViolation;
            return std::nullopt;
        });

    RollbackInstall(context);

    EXPECT_TRUE(memory.IsFile(app + "\\sub\\two.txt"));
    EXPECT_FALSE(memory.IsFile(app + "\\sub\\one.txt"));
    EXPECT_EQ(memory.ContentOf(app + "\\a.dll"), "old a"); // later entries still undone
    std::string text = LogText();
    EXPECT_NE(text.find(" - Could not undo file C:\\Program Files\\Demo\\sub\\two.txt (error 32: "
                        "The process cannot access the file because it is being used by another "
                        "process.)\r\n"),
              std::string::npos);
    EXPECT_NE(text.find(" - Could not undo folder C:\\Program Files\\Demo\\sub (error 145"),
              std::string::npos);
    // Only the two failed entries are kept, in their original order: the folder, which was made
    // first, then the file.
    ASSERT_EQ(journal.Size(), 2u); // the file, then its folder, in journal order
    EXPECT_TRUE(std::holds_alternative<undo::FolderMade>(journal.Entries()[0]));
    EXPECT_TRUE(std::holds_alternative<undo::FilePlaced>(journal.Entries()[1]));

    // Clearing the fault lets the second rollback finish what the kept entries describe, leaving
    // an empty journal.
    files.SetFault({});
    RollbackInstall(context);
    auto after = Tree();
    after.erase("C:\\WINDOWS\\system32\\shared.ocx");
    before.erase(log.FilePath());
    after.erase(log.FilePath());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(journal.Empty());
}

// With an empty journal the tree keeps both its size and its contents, the log file aside.
TEST_F(RollbackTest, NothingInstalledYetLeavesNothingChanged) {
    auto before = Tree();
    RollbackInstall(context);
    EXPECT_EQ(Tree().size(), before.size());
    auto after = Tree();
    before.erase(log.FilePath());
    after.erase(log.FilePath());
    EXPECT_EQ(after, before);
}

// Only the run's own files in the temp folder go, and unrelated.tmp must stay. The private folder
// goes together with the uninstaller copy inside it.
TEST_F(RollbackTest, RemovesTheRunsTemporaryFilesAndPrivateFolder) {
    memory.AddFile("C:\\TEMP\\QVLIU.EXE", "updater");
    memory.AddFile("C:\\TEMP\\QVLTEMP.GIF", "gif");
    memory.AddFile("C:\\TEMP\\unrelated.tmp", "other program");
    PrivateFolderResult folder = privateFolders.CreatePrivateFolder(run.tempFolder);
    ASSERT_EQ(folder.error, 0u);
    context.paths.runTempFolder = folder.path;
    context.paths.uninstallerTemp = folder.path + "\\Uninstall-Demo.exe";
    memory.AddFile(context.paths.uninstallerTemp, "uninstaller");

    RollbackInstall(context);

    EXPECT_FALSE(memory.IsFile("C:\\TEMP\\QVLIU.EXE"));
    EXPECT_FALSE(memory.IsFile("C:\\TEMP\\QVLTEMP.GIF"));
    EXPECT_FALSE(memory.IsFolder(folder.path));
    EXPECT_TRUE(memory.IsFile("C:\\TEMP\\unrelated.tmp"));
}

// The program folder is marked as made by the install. The log is reopened with an unusable second
// folder, so it lands inside that program folder. app.exe is journalled, but the .ini is not, and
// the test still expects it to be removed with the folder's contents.
struct MadeFolderRollback : RollbackTest {
    const std::string made = "C:\\Program Files\\Fresh";
    MadeFolderRollback() {
        memory.AddFolder(made);
        install.programPath = made;
        install.programPathMade = true;
        log.Close({});
        EXPECT_TRUE(log.Open("Demo", {run.tempFolder, "E:\\nowhere", made, run.windowsFolder}));
        EXPECT_EQ(log.FilePath(), made + "\\Install Log-Demo.txt");
        Place(made + "\\app.exe", "exe");
        memory.AddFile(made + "\\created by the product.ini", "settings");
    }
};

// After rollback, the log held by Close(made) is the only thing that keeps the folder. Once its
// attributes are back to normal, a second rollback removes the folder.
TEST_F(MadeFolderRollback, KeepsTheFolderWhileTheProtectedLogIsInIt) {
    RollbackInstall(context);
    log.Close(made); // the failure path protects the log
    EXPECT_FALSE(memory.IsFile(made + "\\app.exe"));
    EXPECT_FALSE(memory.IsFile(made + "\\created by the product.ini"));
    EXPECT_TRUE(memory.IsFile(log.FilePath()));
    EXPECT_TRUE(memory.IsFolder(made));

    // The user does not keep the log: it is released and a second rollback
    // takes the folder with it.
    memory.SetAttributes(log.FilePath(), fileattr::kNormal);
    RollbackInstall(context);
    EXPECT_FALSE(memory.IsFolder(made));
}

} // namespace
} // namespace qvl
