// Start-up's own system calls against the real Windows (Wine) objects.

#include <gtest/gtest.h>

#include "setup/app/system_calls.h"

namespace qvl::win32 {
namespace {

const std::string kSetupExe = std::string(QVL_BIN_DIR) + "\\setup.exe";

TEST(InstallerMutex, HoldsTheInstallerExecutionMutexUntilReleased) {
    InstallerMutex mutex;
    mutex.Take(4); // systems before 2000 have no such mutex
    EXPECT_FALSE(mutex.Held());

    mutex.Take(6);
    ASSERT_TRUE(mutex.Held());
    HANDLE seen = OpenMutexA(SYNCHRONIZE, FALSE, "_MSIExecute");
    ASSERT_NE(seen, nullptr);
    CloseHandle(seen);
    mutex.Release();
    EXPECT_FALSE(mutex.Held());
    mutex.Release(); // a second release is harmless
}

TEST(GetVersionString, ReadsTheSetupProgramsOwnTexts) {
    EXPECT_EQ(GetVersionString(kSetupExe, "FileDescription"), "QVL Setup");
    EXPECT_EQ(GetVersionString(kSetupExe, "Comments"), "QVL Setup v1.0");
    EXPECT_EQ(GetVersionString(kSetupExe, "NoSuchValue"), "");
    EXPECT_EQ(GetVersionString("C:\\no\\such\\file.exe", "FileDescription"), "");
}

TEST(RunAndWait, WaitsForTheProgramAndKeepsItsExitCode) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    DWORD code = 0;
    ASSERT_TRUE(RunAndWait({std::string(system) + "\\cmd.exe", "/c exit 3"}, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(RunAndWait({"C:\\no\\such\\program.exe", ""}));
    // Only a full path is started: the system does not search for a bare name.
    EXPECT_FALSE(RunAndWait({"cmd.exe", "/c exit 3"}));
}

TEST(Resources, MissingResourcesAreReportedAsMissing) {
    EXPECT_FALSE(ResourceExists(15, 10));
    EXPECT_EQ(FolderOf("C:\\a\\b.exe"), "C:\\a");
    EXPECT_EQ(FolderOf("b.exe"), "");
}

} // namespace
} // namespace qvl::win32
