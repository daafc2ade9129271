// setup.exe /DIAG from the outside: it writes the log with the machine report beside the
// package, opens it in Notepad, installs nothing and ends on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr const char* kProduct = "Diag Probe";
constexpr const char* kLogName = "Install Log-DiagProbe.txt";
const std::string kProductKey = "Software\\QVL Tests\\Diag Probe";

// A package this machine cannot take (memory, screen, an unknown .NET): the diagnostic run
// reports the machine instead of refusing it.
std::string Definition() {
    return std::string("<PROGRAMINFO>\r\nNAME:") + kProduct +
           "\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n"
           "<GUI>\r\nSHOWWELCOME:1\r\n</GUI>\r\n"
           "<PREREQUISITES>\r\nRAM:512G\r\nVIDEORES:20000x20000\r\nDOTNETVERSION:9.9\r\n"
           "DOTNETDOWNLOAD:0\r\n</PREREQUISITES>\r\n"
           "<INSTALL>\r\nreadme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
           "<REGISTRY>\r\nCREATEKEY:HKEY_CURRENT_USER\\" +
           kProductKey + "\r\n</REGISTRY>\r\n";
}

// The visible Notepad window whose title names the file, waited for; nullptr when none came.
HWND WaitForNotepadOn(const std::string& fileName) {
    for (int i = 0; i < 200; ++i) {
        for (HWND window = FindWindowA("Notepad", nullptr); window;
             window = FindWindowExA(nullptr, window, "Notepad", nullptr))
            if (IsWindowVisible(window) && WindowText(window).find(fileName) != std::string::npos)
                return window;
        Sleep(100);
    }
    return nullptr;
}

// The text after the label on the line that starts with it; nothing without such a line.
std::optional<std::string> ValueAfter(const std::string& log, const std::string& label) {
    const size_t at = log.find("\r\n" + label);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + 2 + label.size();
    return log.substr(from, log.find("\r\n", from) - from);
}

TEST(Diagnostic, WritesTheMachineReportOpensItInNotepadAndInstallsNothing) {
    const std::string package = MakePackage("diag", Definition());
    WriteTextFile(package + "\\readme.txt", "read me\r\n");
    const std::string log = package + "\\" + kLogName;
    const Registry registryBefore = SnapshotRegistry({});
    Tree tempBefore;
    AddTree(TempFolder(), tempBefore);

    SetupRun run(package, "\"" + package + "\\QVLset.dat\" /diag");
    ASSERT_TRUE(run.Started());
    // The splash at most: no notice about the requirements, no installer window.
    const std::vector<std::string> shown = run.WindowsShownUntilExit(60s);
    // (A window that went while it was looked at leaves no class name.)
    for (const std::string& window : shown)
        EXPECT_TRUE(window.starts_with("FadeWelcome ") || window.starts_with(" ")) << window;
    ASSERT_EQ(run.WaitForExit(0s), 0u) << "setup did not end on its own";

    const std::string text = ReadTextFile(log).value_or("");
    ASSERT_FALSE(text.empty()) << "no log at " << log;
    EXPECT_EQ(text.rfind("INSTALLATION LOG FILE FOR Diag Probe 1.0\r\n***DIAGNOSTIC MODE***\r\n"
                         "\r\nDate and time log file started: ",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("bootstrapper"), std::string::npos);
    EXPECT_EQ(text.find("**PROGRAM INSTALLATION**"), std::string::npos);
    EXPECT_EQ(ValueAfter(text, "Installation Source: "), package);
    EXPECT_EQ(ValueAfter(text, "Running Under 64-Bit Windows: "), "Yes");
    // The machine's own answers: the run-time library's version, the 32-bit system folder as
    // the system names it.
    const std::string runtime = ValueAfter(text, "Run-time library version: ").value_or("");
    EXPECT_NE(runtime, "Unknown");
    EXPECT_EQ(std::count(runtime.begin(), runtime.end(), '.'), 3) << runtime;
    char wow64[MAX_PATH] = {};
    ASSERT_GT(GetSystemWow64DirectoryA(wow64, MAX_PATH), 0u);
    EXPECT_EQ(ValueAfter(text, "System folder detected (32-bit): "), std::string(wow64));
    // The report, each line with a measured value, in its order.
    size_t previous = 0;
    for (const char* label :
         {"Video resolution: ", "Video bit depth: ", "CPU speed: ", "Disk space total (C): ",
          "Disk space free (C): ", "Physical memory total: ", "Physical memory free: ",
          ".NET VERSION detected: ", "IE VERSION detected: ", "FLASH VERSION detected: ",
          "Windows Installer version detected: ", "GIF89.DLL in System Folder: ",
          "psapi.dll in System Folder: ", "psapi.dll in Source Folder: "}) {
        SCOPED_TRACE(label);
        const size_t at = text.find(std::string("\r\n") + label);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_GT(at, previous);
        previous = at;
        EXPECT_FALSE(ValueAfter(text, label).value_or("").empty());
    }
    const std::string resolution = ValueAfter(text, "Video resolution: ").value_or("");
    EXPECT_NE(resolution, "0x0");
    EXPECT_NE(resolution.find('x'), std::string::npos) << resolution;
    EXPECT_EQ(ValueAfter(text, ".NET VERSION detected: "), "Not installed");
    EXPECT_EQ(ValueAfter(text, "psapi.dll in Source Folder: "), "False/0");
    EXPECT_TRUE(text.ends_with("\r\n\r\nEND DIAGNOSTIC MODE LOG FILE\r\n")) << text;

    // Nothing installed: no folder, no registry statement, no entry, no product file.
    const std::string programFiles =
        ValueAfter(text, "Program Files folder detected: ").value_or("");
    ASSERT_FALSE(programFiles.empty());
    EXPECT_FALSE(FileExists(programFiles + "\\Diag Probe 1.0"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProductKey));
    EXPECT_FALSE(ArpEntryExists("Diag Probe 1.0"));
    EXPECT_EQ(Changes(registryBefore, SnapshotRegistry({})), std::vector<std::string>{});
    Tree tempAfter;
    AddTree(TempFolder(), tempAfter);
    EXPECT_EQ(Changes(tempBefore, tempAfter), std::vector<std::string>{});

    // Notepad shows the log. It is closed again, and waited for: it keeps its settings in the
    // registry as it ends, which the tests after this one must not see appear.
    HWND notepad = WaitForNotepadOn(kLogName);
    ASSERT_NE(notepad, nullptr) << "Notepad did not open the log";
    PauseForScreenshot();
    DWORD notepadId = 0;
    GetWindowThreadProcessId(notepad, &notepadId);
    HANDLE notepadProcess = OpenProcess(SYNCHRONIZE, FALSE, notepadId);
    ASSERT_NE(notepadProcess, nullptr);
    qvl::test::CloseWindow(notepad);
    EXPECT_EQ(WaitForSingleObject(notepadProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(notepadProcess);
}

} // namespace
} // namespace qvl::test
