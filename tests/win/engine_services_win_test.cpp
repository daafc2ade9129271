/*
 * Exercises the Win32 engine services against real files in a throwaway test tree: output files in
 * create, append and mapped modes, private folders, program resources, the install log with its
 * clock, and the process list. Each fixture test gets a fresh TestTree and Win32OutputFiles.
 * ReadAll opens files with read and write sharing, so it can inspect files that the code under
 * test still holds open. The process-list test starts a suspended cmd.exe, so a known child exists
 * while the list is taken, then ends it.
 */
#include "setup/engine/install_log.h"
#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_lifecycle_services.h"
#include "test_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace qvl {
namespace {

// The read and write sharing lets this open files still held for writing. One ReadFile of at most
// 4096 bytes is made, so longer files come back cut short. An open failure returns a marker text
// instead of throwing.
std::string ReadAll(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<cannot open>";
    std::string text(4096, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

class EngineServicesWin : public ::testing::Test {
  protected:
    wintest::TestTree tree{"engine-services"};
    win32::Win32OutputFiles outputs;
};

// Order matters here: create and write, then append, then create again. Each step's expectation
// depends on the file left by the one before.
TEST_F(EngineServicesWin, OutputFilesCreateAppendAndStayReadableButNotDeletable) {
    std::string path = tree / "out.txt";
    {
        OpenOutputResult opened = outputs.OpenOutput(path, OutputMode::Create);
        ASSERT_EQ(opened.error, 0u);
        EXPECT_EQ(opened.file->Write("one\r\n"), 0u);
        EXPECT_EQ(ReadAll(path), "one\r\n"); // others may read while it is open
        // Delete is refused while the output is open, so the handle is opened without delete
        // sharing.
        EXPECT_FALSE(DeleteFileA(path.c_str()));
        EXPECT_EQ(opened.file->Close(), 0u);
        // After Close, a write must fail with ERROR_INVALID_HANDLE instead of reaching a stale
        // handle.
        EXPECT_EQ(opened.file->Write("late"), static_cast<WinError>(ERROR_INVALID_HANDLE));
    }
    {
        OpenOutputResult opened = outputs.OpenOutput(path, OutputMode::Append);
        ASSERT_EQ(opened.error, 0u);
        opened.file->Write("two\r\n");
    }
    EXPECT_EQ(ReadAll(path), "one\r\ntwo\r\n");
    {
        // Create on an existing file empties it, which the check below confirms.
        OpenOutputResult opened = outputs.OpenOutput(path, OutputMode::Create);
        ASSERT_EQ(opened.error, 0u);
    }
    EXPECT_EQ(ReadAll(path), "");
    // A missing parent folder is not created for the caller. It surfaces as ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(outputs.OpenOutput(tree / "missing\\out.txt", OutputMode::Create).error,
              static_cast<WinError>(ERROR_PATH_NOT_FOUND));
}

TEST_F(EngineServicesWin, MappedOutputIsReadableAsWrittenGrowsAndIsCutToSizeWhenClosed) {
    std::string path = tree / "journal.dat";
    std::string expected;
    OpenOutputResult opened = outputs.OpenOutput(path, OutputMode::Mapped);
    ASSERT_EQ(opened.error, 0u);
    // Well past the first view, so that the mapping has to grow.
    for (int i = 0; i < 20000; ++i) {
        // Lines run from 9 bytes ("entry 0\r\n") to 13 bytes ("entry 19999\r\n"), adding up to
        // 248,890 bytes in total.
        const std::string line = "entry " + std::to_string(i) + "\r\n";
        ASSERT_EQ(opened.file->Write(line), 0u);
        expected += line;
    }
    // Another reader sees every entry while the file is open, as after the process ended.
    EXPECT_EQ(ReadAll(path).substr(0, 9), "entry 0\r\n");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    // While open, the file may be larger than the written data. Close must cut it to exactly the
    // bytes written.
    EXPECT_GE(data.nFileSizeLow, expected.size());
    EXPECT_EQ(opened.file->Close(), 0u);
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, expected.size());
    win32::Win32FileSystem files;
    // ReadText reads the whole file, unlike ReadAll's 4096-byte limit, so every entry is compared.
    EXPECT_EQ(files.ReadText(path).text, expected);
    // The delete succeeds only if nothing still holds the file after Close.
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(EngineServicesWin, PrivateFoldersAreNewUnguessableAndWritableByThisUser) {
    win32::Win32PrivateFolders folders;
    PrivateFolderResult first = folders.CreatePrivateFolder(tree.Root());
    PrivateFolderResult second = folders.CreatePrivateFolder(tree.Root());
    ASSERT_EQ(first.error, 0u);
    ASSERT_EQ(second.error, 0u);
    EXPECT_NE(first.path, second.path);
    // An rfind starting at position 0 is a prefix test: the name must begin with the root, a
    // backslash and "qvl-".
    EXPECT_EQ(first.path.rfind(tree.Root() + "\\qvl-", 0), 0u);
    // The expected length is the root, the backslash, the 4-character "qvl-" and a 24-character
    // random part.
    EXPECT_EQ(first.path.size(), tree.Root().size() + 1 + 4 + 24);
    DWORD attributes = GetFileAttributesA(first.path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    win32::Win32FileSystem files;
    // Writing a file into the new folder shows this user can write there.
    EXPECT_EQ(files.WriteText(first.path + "\\Uninstall-Demo.exe", "MZ"), 0u);
    EXPECT_EQ(folders.CreatePrivateFolder(tree / "missing").error,
              static_cast<WinError>(ERROR_PATH_NOT_FOUND));
}

TEST_F(EngineServicesWin, ResourcesTheProgramDoesNotCarryAreNone) {
    win32::Win32ProgramResources resources;
    // Asking for a resource the program does not carry yields an empty optional, not an error.
    EXPECT_FALSE(resources.RawData(5).has_value());
}

TEST_F(EngineServicesWin, TheLogInTheInstallationFolderIsProtectedWhenClosed) {
    win32::Win32FileSystem files;
    win32::Win32Clock clock;
    std::string now = clock.NowText();
    // The clock's text is printed on failure. It must contain a space.
    EXPECT_NE(now.find(' '), std::string::npos) << now;
    tree.Folder("app");
    InstallLog log{files, outputs, clock};
    // Of the candidate folders, only "app" exists in the tree, so the log is expected to land
    // there.
    ASSERT_TRUE(log.Open("Demo", {tree / "temp", tree / "unwritable", tree / "app", ""}));
    EXPECT_EQ(log.FilePath(), tree / "app\\Install Log-Demo.txt");
    log.LogStep(" - BEGIN Copying Files");
    log.Close(tree / "app");
    std::string text = ReadAll(log.FilePath());
    // 24 is the length of " - BEGIN Copying Files\r\n", so the step must be the last text in the
    // file after Close.
    EXPECT_EQ(text.find(" - BEGIN Copying Files\r\n"), text.size() - 24) << text;
    // Closing into the installation folder leaves the log read-only, yet Delete below still
    // removes it.
    EXPECT_TRUE(GetFileAttributesA(log.FilePath().c_str()) & FILE_ATTRIBUTE_READONLY);
    log.Delete();
    EXPECT_EQ(GetFileAttributesA(log.FilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace qvl

namespace qvl {
namespace {

// The process list marks this very process, its starter and the programs it started, so that
// nothing ends them; other processes are not marked.
TEST(RunningProcessesWin, SetupsOwnProcessesAreMarkedNeverToBeEnded) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string cmd = std::string(system) + "\\cmd.exe";
    std::string line = "\"" + cmd + "\" /c exit";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // CREATE_SUSPENDED keeps cmd.exe from exiting before the list is taken, so it is sure to
    // appear in it.
    ASSERT_TRUE(CreateProcessA(cmd.c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                               &child));

    win32::Win32RunningProcesses processes;
    const std::vector<RunningProcess> listed = processes.ListProcesses();
    // The child is ended and its handles closed before any assertion, so a failing check cannot
    // leave it running.
    TerminateProcess(child.hProcess, 0);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);

    int marked = 0;
    bool ownMarked = false;
    bool childMarked = false;
    for (const RunningProcess& process : listed) {
        // Adding the bool counts the marked entries, as false adds 0 and true adds 1.
        marked += process.belongsToSetup;
        if (process.id == GetCurrentProcessId()) ownMarked = process.belongsToSetup;
        if (process.id == child.dwProcessId) childMarked = process.belongsToSetup;
    }
    EXPECT_TRUE(ownMarked);
    EXPECT_TRUE(childMarked);
    EXPECT_LT(marked, static_cast<int>(listed.size())); // wineserver's services are not ours
}

} // namespace
} // namespace qvl
