/*
 * Checks Win32ShellFolders against the live system: the Windows and system folders agree with
 * their special-folder lookups and exist, and the folders an installer places things in are
 * non-empty, exist and have no trailing backslash. The 32-bit system folder, where there is one,
 * is checked to differ from the native one. In the 64-bit build a probe file written to both
 * system folders shows where Win32FileSystem reads and deletes with redirection on and off.
 */
#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_fs_redirection.h"
#include "setup/platform/win32/win32_shell_folders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <utility>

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
    // Both sides are lowercased, because the two lookups may differ in letter case alone.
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
        // No trailing backslash, so callers can append "\\name" without doubling it.
        EXPECT_NE(path.back(), '\\') << path;
        EXPECT_TRUE(FolderExists(fs, path)) << path;
    }
    // For 0x7F the lookup gives an empty string instead of failing.
    EXPECT_EQ(shell.GetSpecialFolderPath(0x7F, 0), "");
}

TEST_F(ShellFoldersWin, The32BitSystemFolderIsApartFromTheNativeOne) {
    std::string wow64 = shell.GetSystemWow64FolderPath();
    // An empty path means this system has no 32-bit system folder, so there is nothing to compare.
    if (wow64.empty()) GTEST_SKIP() << "no 32-bit system folder on this system";
    EXPECT_NE(text::Lower(wow64), text::Lower(shell.GetSystemFolderPath()));
    EXPECT_TRUE(FolderExists(fs, wow64));
}

#ifdef _WIN64
// The 64-bit build goes where the shipped 32-bit program goes: into the 32-bit system folder
// while redirection is on, into the native one while it is switched off.
TEST(FsRedirectionWin, The64BitBuildIsRedirectedAsA32BitProgramIs) {
    win32::Win32FsRedirection redirection;
    win32::Win32ShellFolders shell;
    win32::Win32FileSystem fs;
    const std::string wow64 = shell.GetSystemWow64FolderPath();
    ASSERT_FALSE(wow64.empty());
    const std::string name = "\\qvl-redirection-probe.txt";
    // `named` is in the native system folder by name, but with redirection on the 64-bit build
    // reaches the 32-bit copy there.
    const std::string named = shell.GetSystemFolderPath() + name;
    // Written past the view, straight to each folder.
    for (const auto& [path, text] : {std::pair{named, "native"}, std::pair{wow64 + name, "32"}}) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // CREATE_ALWAYS replaces a probe left over from an earlier run.
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
    }

    EXPECT_EQ(fs.ReadText(named).text, "32");
    // Between Disable and Revert the named path reaches the native file, while the 32-bit folder's
    // own path still reaches its copy.
    EXPECT_EQ(redirection.DisableFsRedirection(), winerr::kSuccess);
    EXPECT_EQ(fs.ReadText(named).text, "native");
    EXPECT_EQ(fs.ReadText(wow64 + name).text, "32");
    EXPECT_EQ(redirection.RevertFsRedirection(), winerr::kSuccess);
    // After Revert, reads through the named path are redirected again.
    EXPECT_EQ(fs.ReadText(named).text, "32");
    // The alias of the native folder, whatever the switch.
    EXPECT_EQ(fs.ReadText(shell.GetWindowsFolderPath() + "\\Sysnative" + name).text, "native");
    // A delete goes the same way.
    EXPECT_EQ(fs.Delete(named), winerr::kSuccess);
    // The delete went through redirection, so the 32-bit copy is gone and the native one is left.
    EXPECT_EQ(GetFileAttributesA((wow64 + name).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(named.c_str()), INVALID_FILE_ATTRIBUTES);
    // Both probes are removed directly, whatever the checks above found.
    DeleteFileA(named.c_str());
    DeleteFileA((wow64 + name).c_str());
}
#endif

} // namespace
} // namespace qvl
