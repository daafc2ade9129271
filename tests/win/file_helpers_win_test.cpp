/*
 * Runs the base file helpers against a real Win32FileSystem inside a fresh TestTree for each test:
 * path and folder checks, folder creation with its record of created folders, folder scanning,
 * copying over targets, and the temporary folder. Two tests reach copy failure paths. One wraps
 * the real file system in a FaultInjectingFileSystem that fails the system copy. The other holds
 * the target open without sharing. Besides results, the tests check the order of the
 * created-folder list and of scan results.
 */
#include "setup/base/file_helpers.h"
#include "setup/base/folder_maker.h"
#include "setup/base/folder_scanner.h"
#include "setup/platform/win32/win32_file_system.h"
#include "test_tree.h"
#include "tests/unit/fakes/fault_injecting_file_system.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Paths = std::vector<std::string>;

class FileHelpersWin : public ::testing::Test {
  protected:
    wintest::TestTree tree{"file-helpers"};
    win32::Win32FileSystem fs;
};

TEST_F(FileHelpersWin, PathExistsOnRealFiles) {
    tree.Folder("x");
    tree.File("x\\a.dll");
    tree.File("x\\h.ocx");
    // Only h.ocx is hidden. It is found by exact name, but the *.ocx pattern below must not match
    // it.
    SetFileAttributesA((tree / "x\\h.ocx").c_str(), FILE_ATTRIBUTE_HIDDEN);

    EXPECT_TRUE(PathExists(fs, tree / "x"));
    EXPECT_TRUE(PathExists(fs, tree / "x\\a.dll"));
    EXPECT_TRUE(PathExists(fs, tree / "x\\*.dll"));
    EXPECT_TRUE(PathExists(fs, tree / "x\\h.ocx"));
    EXPECT_FALSE(PathExists(fs, tree / "x\\*.ocx"));
    EXPECT_FALSE(PathExists(fs, tree / "x\\*.exe"));
    EXPECT_FALSE(PathExists(fs, tree / "y\\a.dll"));
    // An empty path never counts as existing.
    EXPECT_FALSE(PathExists(fs, ""));

    EXPECT_TRUE(FolderExists(fs, tree / "x"));
    // FolderExists is false for a file, even though PathExists is true for it.
    EXPECT_FALSE(FolderExists(fs, tree / "x\\a.dll"));
    EXPECT_FALSE(FolderExists(fs, tree / "y"));
}

TEST_F(FileHelpersWin, MakeFolderPathCreatesAndRecordsInOrder) {
    tree.Folder("A");
    CreatedFolderList created;
    FolderMaker maker(fs, created);

    // Creating A\b\C also makes the missing A\b, and both are recorded. A, which already existed,
    // is not.
    maker.MakeFolderPath(tree / "A\\b\\C", 1, 0, false);
    maker.MakeFolderPath(tree / "A\\a2", 1, 0, false);
    maker.MakeFolderPath(tree / "A\\b", 1, 0, false); // exists: nothing new
    ASSERT_FALSE(maker.FolderCreateFailed().failed);
    // The list comes out sorted: a2 sits ahead of b even though b was made first, and each parent
    // precedes its subfolders.
    EXPECT_EQ(created.Entries(), (Paths{tree / "A\\a2", tree / "A\\b", tree / "A\\b\\C"}));
    EXPECT_TRUE(FolderExists(fs, tree / "A\\b\\C"));

    // Removing from the end empties inner folders first.
    for (auto it = created.Entries().rbegin(); it != created.Entries().rend(); ++it)
        EXPECT_EQ(fs.RemoveFolder(*it), 0u) << *it;
    EXPECT_FALSE(FolderExists(fs, tree / "A\\b"));
    // A was never recorded, so removing the recorded folders leaves it standing.
    EXPECT_TRUE(FolderExists(fs, tree / "A"));
}

// blocker is a file, so no subfolder can be made under it.
TEST_F(FileHelpersWin, MakeFolderPathReportsARealRefusalInStrictMode) {
    tree.File("blocker");
    CreatedFolderList created;
    FolderMaker maker(fs, created);

    // With 0 as the second argument the refusal is not reported. With 1, on the next call, it is.
    maker.MakeFolderPath(tree / "blocker\\sub", 0, 0, false);
    EXPECT_FALSE(maker.FolderCreateFailed().failed);
    maker.MakeFolderPath(tree / "blocker\\sub", 1, 0, false);
    EXPECT_TRUE(maker.FolderCreateFailed().failed);
    EXPECT_NE(maker.FolderCreateFailed().error, 0u);
    EXPECT_FALSE(maker.FolderCreateFailed().description.empty());
    // A failed creation records nothing.
    EXPECT_TRUE(created.Entries().empty());
}

TEST_F(FileHelpersWin, ScanFolderWalksARealTreeDepthFirst) {
    for (const char* folder : {"s", "s\\lib", "s\\lib\\deep", "s\\zz"})
        tree.Folder(folder);
    for (const char* file :
         {"s\\a.dll", "s\\b.txt", "s\\b.txt.bak", "s\\lib\\c.DLL", "s\\lib\\deep\\d.dll"})
        tree.File(file);

    FolderScanner scanner(fs);
    scanner.ScanFolder(tree / "s", "*.*", ScanMode::FoldersAndFiles, true, false);
    Paths all = scanner.ScanResults();
    // The result holds 3 folders below s and 5 files; s itself is not included.
    ASSERT_EQ(all.size(), 8u);
    // Every folder comes before its contents, and its contents follow it directly.
    auto at = [&](const std::string& relative) {
        // A path that is not found gives all.size(). The zz check below relies on this to prove zz
        // was listed.
        return std::find(all.begin(), all.end(), tree / relative) - all.begin();
    };
    EXPECT_LT(at("s\\lib"), at("s\\lib\\c.DLL"));
    EXPECT_LT(at("s\\lib"), at("s\\lib\\deep"));
    EXPECT_EQ(at("s\\lib\\deep") + 1, at("s\\lib\\deep\\d.dll"));
    EXPECT_LT(at("s\\zz"), static_cast<long long>(all.size()));

    // The trailing backslash is accepted, and *.dll also matches c.DLL, so the pattern ignores
    // case.
    scanner.ScanFolder(tree / "s\\", "*.dll", ScanMode::FilesOnly, true, false);
    Paths dlls = scanner.ScanResults();
    std::sort(dlls.begin(), dlls.end());
    EXPECT_EQ(dlls,
              (Paths{tree / "s\\a.dll", tree / "s\\lib\\c.DLL", tree / "s\\lib\\deep\\d.dll"}));

    // This scan does not recurse. The expected result includes b.txt.bak, so matching is not a
    // plain suffix test.
    scanner.ScanFolder(tree / "s", "*.txt", ScanMode::FilesOnly, false, false);
    Paths texts = scanner.ScanResults();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (Paths{tree / "s\\b.txt", tree / "s\\b.txt.bak"}));

    scanner.ScanFolder(tree / "s", "*.*", ScanMode::FoldersOnly, true, false);
    Paths folders = scanner.ScanResults();
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (Paths{tree / "s\\lib", tree / "s\\lib\\deep", tree / "s\\zz"}));
}

TEST_F(FileHelpersWin, CopyFileOverReplacesTheTarget) {
    tree.File("src.txt", "new content");
    tree.File("dst.txt", "old");
    SetFileAttributesA((tree / "src.txt").c_str(), FILE_ATTRIBUTE_READONLY);

    // The read-only source must not stop the target from being replaced.
    EXPECT_EQ(CopyFileOver(fs, tree / "src.txt", tree / "dst.txt", false), 0u);
    EXPECT_EQ(fs.ReadText(tree / "dst.txt").text, "new content");
    // A CD install must leave a writable copy behind whatever the source says.
    EXPECT_EQ(CopyFileOver(fs, tree / "src.txt", tree / "cd.txt", true), 0u);
    EXPECT_EQ(fs.ReadText(tree / "cd.txt").text, "new content");
    // The true flag clears the read-only attribute on the copy.
    EXPECT_EQ(fs.GetAttributes(tree / "cd.txt").attributes & FILE_ATTRIBUTE_READONLY, 0u);

    EXPECT_EQ(CopyFileOver(fs, tree / "missing.txt", tree / "x.txt", false),
              static_cast<WinError>(ERROR_FILE_NOT_FOUND));
    SetFileAttributesA((tree / "src.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA((tree / "dst.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileHelpersWin, AFailedSystemCopyFallsBackToTheByteCopy) {
    tree.File("src.txt", "fresh");
    tree.File("dst.txt", "stale");
    // Every call named "Copy" fails with ERROR_DISK_FULL. Other calls pass through to the real
    // file system.
    fakes::FaultInjectingFileSystem faulty(fs, [](const auto& call) -> std::optional<WinError> {
        if (call.op == "Copy") return static_cast<WinError>(ERROR_DISK_FULL);
        return std::nullopt;
    });
    EXPECT_EQ(CopyFileOver(faulty, tree / "src.txt", tree / "dst.txt", false), 0u);
    // Ops records the calls in order: the failed system copy first, then the byte copy that
    // succeeds.
    EXPECT_EQ(faulty.Ops(), (Paths{"Copy", "CopyBytes"}));
    EXPECT_EQ(fs.ReadText(tree / "dst.txt").text, "fresh");
}

TEST_F(FileHelpersWin, AFileInUseSurfacesAsTheByteCopysError) {
    tree.File("src.txt", "new");
    tree.File("busy.txt", "old");
    // A share mode of 0 denies all other opens while the handle is held.
    HANDLE held = CreateFileA((tree / "busy.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CopyFileOver(fs, tree / "src.txt", tree / "busy.txt", false),
              static_cast<WinError>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    // The refused copy leaves the target's old content intact.
    EXPECT_EQ(fs.ReadText(tree / "busy.txt").text, "old");
}

TEST_F(FileHelpersWin, TempFolderAndTextFiles) {
    std::string temp = GetTempFolderPath(fs);
    ASSERT_FALSE(temp.empty());
    // The temporary folder path ends in a backslash, so file names can be appended directly.
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_TRUE(FolderExists(fs, temp));

    EXPECT_EQ(fs.WriteText(tree / "t.dat", "H\r\n"), 0u);
    EXPECT_EQ(fs.ReadText(tree / "t.dat").text, "H\r\n");
    // Reading a missing file reports ERROR_FILE_NOT_FOUND through the result's error field.
    EXPECT_EQ(fs.ReadText(tree / "none.dat").error, static_cast<WinError>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(fs.Delete(tree / "t.dat"), 0u);
    EXPECT_FALSE(PathExists(fs, tree / "t.dat"));
}

} // namespace
} // namespace qvl
