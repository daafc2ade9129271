#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_fs_redirection.h"
#include "setup/platform/win32/win32_shell_folders.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

class ShellFoldersWin : public ::testing::Test {
  protected:
    win32::Win32ShellFolders shell;
    win32::Win32FileSystem fs;
};

TEST_F(ShellFoldersWin, SpecialFoldersMatchTheSystemsOwnAnswers) {
    std::string windows = shell.GetWindowsFolderPath();
    std::string system = shell.GetSystemFolderPath();
    ASSERT_FALSE(windows.empty());
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(text::Lower(shell.GetSpecialFolderPath(csidl::kWindows, 0)), text::Lower(windows));
    EXPECT_EQ(text::Lower(shell.GetSpecialFolderPath(csidl::kSystem, 0)), text::Lower(system));
    EXPECT_TRUE(FolderExists(fs, windows));
    EXPECT_TRUE(FolderExists(fs, system));
}

TEST_F(ShellFoldersWin, FoldersTheInstallerPlacesThingsIn) {
    for (int32_t number : {csidl::kProgramFiles, csidl::kProgramFilesCommon, csidl::kAppData,
                           csidl::kPrograms, csidl::kStartMenu, csidl::kDesktop, csidl::kFonts}) {
        std::string path = shell.GetSpecialFolderPath(number, 0);
        EXPECT_FALSE(path.empty()) << "CSIDL " << number;
        EXPECT_NE(path.back(), '\\') << path;
        EXPECT_TRUE(FolderExists(fs, path)) << path;
    }
    EXPECT_EQ(shell.GetSpecialFolderPath(0x7F, 0), "");
}

TEST_F(ShellFoldersWin, The32BitSystemFolderIsApartFromTheNativeOne) {
    std::string wow64 = shell.GetSystemWow64FolderPath();
    if (wow64.empty()) GTEST_SKIP() << "no 32-bit system folder on this system";
    EXPECT_NE(text::Lower(wow64), text::Lower(shell.GetSystemFolderPath()));
    EXPECT_TRUE(FolderExists(fs, wow64));
}

#ifdef _WIN64
// A 64-bit program is never redirected: the switches succeed and the system
// folder stays where it is.
TEST(FsRedirectionWin, SwitchesAreWorkingNoOpsIn64BitPrograms) {
    win32::Win32FsRedirection redirection;
    win32::Win32ShellFolders shell;
    win32::Win32FileSystem fs;
    std::string probe = shell.GetSystemFolderPath() + "\\kernel32.dll";
    ASSERT_TRUE(PathExists(fs, probe));
    EXPECT_EQ(redirection.DisableFsRedirection(), winerr::kSuccess);
    EXPECT_TRUE(PathExists(fs, probe));
    EXPECT_EQ(redirection.RevertFsRedirection(), winerr::kSuccess);
    EXPECT_EQ(redirection.DisableFsRedirection(), winerr::kSuccess);
    EXPECT_EQ(redirection.RevertFsRedirection(), winerr::kSuccess);
    EXPECT_TRUE(PathExists(fs, probe));
}
#endif

} // namespace
} // namespace qvl
