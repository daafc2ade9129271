// The temporary, Windows and system folders, from the shell or the defaults.

#include <gtest/gtest.h>

#include "fakes/fake_shell_folders.h"
#include "fakes/memory_file_system.h"
#include "setup/definition/system_folders.h"

namespace qvl {
namespace {

// Shell answers by folder id, what the system calls report for the Windows and system folders, the
// temp path, and the three folders expected.
struct FolderCase {
    const char* name;
    std::map<int32_t, std::string> special;
    const char* windowsDirectory;
    const char* systemDirectory;
    const char* tempPath;
    const char* windows;
    const char* system;
    const char* temp;
};

// Windows and system folders come from the shell only when it knows both; otherwise both come from
// the system calls. A trailing backslash is dropped, as in "D:\\WINNT\\" to "D:\\WINNT". With
// nothing known, fixed C:\\WINDOWS defaults are used.
TEST(FindSystemFolders, ShellFirstThenSystemCallsThenDefaults) {
    const FolderCase cases[] = {
        {"shell answers",
         {{0x24, "C:\\Win"}, {0x25, "C:\\Win\\System32"}},
         "X:\\W",
         "X:\\S",
         "C:\\Temp\\",
         "C:\\Win",
         "C:\\Win\\System32",
         "C:\\Temp"},
        // One missing shell folder sends both to the system calls.
        {"shell lacks system",
         {{0x24, "C:\\Win"}},
         "D:\\WINNT\\",
         "D:\\WINNT\\system32",
         "C:\\Temp",
         "D:\\WINNT",
         "D:\\WINNT\\system32",
         "C:\\Temp"},
        {"nothing known",
         {},
         "",
         "",
         "",
         "C:\\WINDOWS",
         "C:\\WINDOWS\\SYSTEM",
         "C:\\WINDOWS\\TEMP"},
    };
    for (const FolderCase& c : cases) {
        fakes::FakeShellFolders shell(c.special);
        shell.windowsFolder = c.windowsDirectory;
        shell.systemFolder = c.systemDirectory;
        fakes::MemoryFileSystem files;
        files.SetTempPath(c.tempPath);
        RunState state;
        // A stale value proves the temp folder is always overwritten, not kept from earlier.
        state.tempFolder = "stale";
        FindSystemFolders(state, files, shell, 0);
        EXPECT_EQ(state.windowsFolder, c.windows) << c.name;
        EXPECT_EQ(state.systemFolder, c.system) << c.name;
        EXPECT_EQ(state.tempFolder, c.temp) << c.name;
    }
}

// A 603-character temp path is treated as no temp path. The default is then C:\\WINDOWS\\TEMP even
// though the shell named C:\\Win as the Windows folder.
TEST(FindSystemFolders, TempPathLongerThanTheBufferCountsAsNone) {
    fakes::FakeShellFolders shell({{0x24, "C:\\Win"}, {0x25, "C:\\Win\\System32"}});
    fakes::MemoryFileSystem files;
    files.SetTempPath("C:\\" + std::string(600, 't'));
    RunState state;
    FindSystemFolders(state, files, shell, 0);
    EXPECT_EQ(state.tempFolder, "C:\\WINDOWS\\TEMP");
}

} // namespace
} // namespace qvl
