/*
 * Checks the folder-finding code against the real system: FindProgramFilesFolders for a 32-bit and
 * a 64-bit product, ResolveFolderTokens turning folder tokens into existing folders, and
 * IsFolderWritable on a temporary tree. The token test fills RunState first with the Windows,
 * system and Program Files folders, because the tokens resolve from that state.
 */
#include "setup/app/system_calls.h"
#include "setup/base/file_helpers.h"
#include "setup/definition/folder_tokens.h"
#include "setup/definition/folder_write_test.h"
#include "setup/definition/program_files_folders.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "test_tree.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// A "86" anywhere in the path is taken as a sign of the x86 Program Files folder.
bool Names86(const std::string& folder) {
    return folder.find("86") != std::string::npos;
}

class SpecialFoldersWin : public ::testing::Test {
  protected:
    win32::Win32ShellFolders shell;
    win32::Win32FileSystem fs;
    win32::Win32Registry registry;
};

// A 32-bit product gets the folders a 32-bit program is given, a 64-bit one
// the native folders; both exist.
TEST_F(SpecialFoldersWin, ProgramFilesFoldersForBothKindsOfProduct) {
    const bool wow = win32::Is64BitWindows();
    for (bool installAs64Bit : {false, true}) {
        RunState state;
        FindProgramFilesFolders(state, {installAs64Bit, wow}, shell, fs, registry);
        SCOPED_TRACE(installAs64Bit ? "64-bit product" : "32-bit product");
        EXPECT_TRUE(FolderExists(fs, state.programFilesFolder)) << state.programFilesFolder;
        EXPECT_TRUE(FolderExists(fs, state.commonFilesFolder)) << state.commonFilesFolder;
        // The x86 folder is expected only for a 32-bit product on 64-bit Windows.
        EXPECT_EQ(Names86(state.programFilesFolder), wow && !installAs64Bit)
            << state.programFilesFolder;
        // rfind with position 0 tests for a prefix: the common files folder must lie inside the
        // Program Files folder.
        EXPECT_EQ(state.commonFilesFolder.rfind(state.programFilesFolder, 0), 0u)
            << state.commonFilesFolder;
    }
}

TEST_F(SpecialFoldersWin, TokensBecomeExistingFolders) {
    RunState state;
    state.windowsFolder = shell.GetWindowsFolderPath();
    state.systemFolder = shell.GetSystemFolderPath();
    FindProgramFilesFolders(state, {false, win32::Is64BitWindows()}, shell, fs, registry);
    InstallMembers install;
    const char* tokens[] = {"<WINDOWSFOLDER>", "<SYSTEMFOLDER>", "<ROOTDRIVE>", "<&H26>",
                            "<&H2B>",          "<&H1A>",         "<&H02>",      "<&H17>",
                            "<&H00>",          "<&H14>",         "<&H05>"};
    DefinitionLines lines;
    for (const char* token : tokens)
        lines.Append(token);
    const FolderTokenResult result = ResolveFolderTokens(lines, {state, install, shell, fs}, false);
    ASSERT_TRUE(result.outcome.ok());
    // Lines count from 1, so lines[i] holds what tokens[i - 1] resolved to.
    for (int i = 1; i <= lines.LineCount(); ++i) {
        EXPECT_NE(lines[i], kFolderNotFound) << tokens[i - 1];
        EXPECT_TRUE(FolderExists(fs, lines[i])) << tokens[i - 1] << " -> " << lines[i];
    }
    // The fourth and fifth tokens must resolve to the very folders FindProgramFilesFolders stored.
    EXPECT_EQ(lines[4], state.programFilesFolder);
    EXPECT_EQ(lines[5], state.commonFilesFolder);
}

TEST(FolderWriteTestWin, RealFolders) {
    wintest::TestTree tree("write-test");
    win32::Win32FileSystem fs;
    EXPECT_TRUE(IsFolderWritable(fs, tree.Root()));
    EXPECT_TRUE(IsFolderWritable(fs, tree.Root() + "\\"));
    // The check leaves neither of its probe names behind in a folder it can write.
    EXPECT_EQ(GetFileAttributesA((tree / "1928283Test").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((tree / "kdjkfjpop.dat").c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(IsFolderWritable(fs, tree / "missing"));
    // A folder already holding the probe name makes the check report the folder as not writable,
    // and the folder is left where it was.
    tree.Folder("1928283Test");
    EXPECT_FALSE(IsFolderWritable(fs, tree.Root()));
    EXPECT_NE(GetFileAttributesA((tree / "1928283Test").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace qvl
