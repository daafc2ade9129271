// A quiet run shows nothing, and so sets up nothing for windows: neither the launcher of a
// packed program nor the setup it starts has a window, hidden or message-only, or the theme
// DLL that the first window brings in (loading it starts the display side of the system,
// under Wine a desktop process). A program the install runs looks at both while setup waits
// for it.

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "packed_program.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

constexpr const char* kProduct = "Quiet Windows";

struct WindowsOf {
    DWORD processes[2] = {};
    std::string found;

    void Note(HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != processes[0] && process != processes[1]) return;
        char name[256] = {};
        GetClassNameA(window, name, sizeof name);
        found += std::string(name) + " of process " + std::to_string(process) + "\r\n";
    }
};

BOOL CALLBACK NoteTopLevelWindow(HWND window, LPARAM windows) {
    reinterpret_cast<WindowsOf*>(windows)->Note(window);
    return TRUE;
}

// "uxtheme.dll of process N" when the process has the theme DLL loaded.
std::string ThemeDllOf(DWORD process) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE)
        return "no module list of process " + std::to_string(process) + "\r\n";
    std::string found;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module))
        if (lstrcmpiA(module.szModule, "uxtheme.dll") == 0)
            found += "uxtheme.dll of process " + std::to_string(process) + "\r\n";
    CloseHandle(snapshot);
    return found;
}

// Run by the install, while setup waits for it: notes every window and the theme DLL of its
// parent (setup) and of its parent's parent (the launcher) beside itself.
TEST(QuietRunHelper, DISABLED_ListsTheWindowsOfItsStarters) {
    WindowsOf windows;
    windows.processes[0] = ParentProcessOf(GetCurrentProcessId());
    windows.processes[1] = ParentProcessOf(windows.processes[0]);
    EnumWindows(NoteTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
        windows.Note(window);
    for (DWORD process : windows.processes)
        windows.found += ThemeDllOf(process);
    const std::string own = OwnProgram();
    WriteTextFileWhole(own.substr(0, own.rfind('\\')) + "\\windows.txt",
                       std::to_string(windows.processes[0]) + "\r\n" + windows.found);
}

TEST(QuietRun, NeitherTheLauncherNorSetupSetsUpWindows) {
    const std::string target = FreshTarget(kProduct);
    const ProductVersion version(
        kProduct, "1.0", "APPLICATION", "product\\lister.exe<TO><PROGRAMFOLDER>\r\n",
        "<RUNPROGRAMS>\r\n<PROGRAMFOLDER>\\lister.exe --gtest_also_run_disabled_tests "
        "--gtest_filter=QuietRunHelper.DISABLED_ListsTheWindowsOfItsStarters\r\n"
        "</RUNPROGRAMS>\r\n");
    ASSERT_TRUE(
        CopyFileA(OwnProgram().c_str(), (version.folder + "\\product\\lister.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), (version.folder + "\\setup.exe").c_str(), FALSE));
    const std::string downloads = MakePackage("quiet-downloads", std::nullopt);
    const std::string program = downloads + "\\Quiet Windows Setup.exe";
    ASSERT_EQ(Pack(version.folder, program), "");

    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(RunAndWait("\"" + program + "\" /QUIET \"/DIR=" + target + "\""), 0u)
        << ReadTextFile(ReturnErrorFile()).value_or("");
    const std::optional<std::string> listed = ReadTextFile(target + "\\windows.txt");
    ASSERT_TRUE(listed.has_value()) << "the install did not run its program";
    // The first line names setup's process, so the list is known to be of the right one.
    const std::size_t end = listed->find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(listed->substr(0, end), "0");
    EXPECT_EQ(listed->substr(end + 2), "") << "set up for windows by a quiet run";

    RunQuietUninstall(std::string(kProduct) + " 1.0");
    ForgetEarlierRuns(kProduct);
    RemoveTree(target);
    RemoveTree(downloads);
    RemoveTree(version.folder);
}

} // namespace
} // namespace qvl::test
