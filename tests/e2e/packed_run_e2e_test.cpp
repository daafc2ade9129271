// A packed product installed unattended, with a copy of this program that the install runs
// and waits for; the copy notes what it finds of the processes that started it.
// - A quiet run shows nothing, and so sets up nothing for windows: neither the launcher nor
//   setup has a window, hidden or message-only, or the theme DLL that the first window brings
//   in (loading it starts the display side of the system, under Wine a desktop process).
// - A package that asks for no elevation (ALLOWNONADMIN:1) has setup started with its caller's
//   rights, through the compatibility layer that keeps Windows from asking; any other leaves
//   the rights to setup's manifest. Wine never asks, so the layer setup inherited is what shows.

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "packed_program.h"
#include "product_versions.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;

std::string OwnFolder() {
    const std::string own = OwnProgram();
    return own.substr(0, own.rfind('\\'));
}

// A product whose install runs "helper.exe" (this program, running the helper test named)
// and waits for it, packed into one program in a download folder of its own. More product
// files (name in the code page setup names files in, and text) go to the installation folder.
struct PackedProductWithHelper {
    std::string product;
    std::string target;
    std::string downloads;
    std::string program;
    std::optional<ProductVersion> version;

    PackedProductWithHelper(const std::string& name, const std::string& helperTest,
                            const std::string& moreSections,
                            const std::vector<std::pair<std::string, std::string>>& files = {})
        : product(name), target(FreshTarget(name)) {
        std::string installLines = "product\\helper.exe<TO><PROGRAMFOLDER>\r\n";
        for (const auto& file : files)
            installLines += "product\\" + file.first + "<TO><PROGRAMFOLDER>\r\n";
        version.emplace(name, "1.0", "APPLICATION", installLines,
                        "<RUNPROGRAMS>\r\n<PROGRAMFOLDER>\\helper.exe "
                        "--gtest_also_run_disabled_tests --gtest_filter=" +
                            helperTest + "\r\n</RUNPROGRAMS>\r\n" + moreSections);
        const std::string& folder = version->folder;
        for (const auto& file : files)
            WriteTextFile(folder + "\\product\\" + file.first, file.second);
        EXPECT_TRUE(
            CopyFileA(OwnProgram().c_str(), (folder + "\\product\\helper.exe").c_str(), FALSE));
        EXPECT_TRUE(CopyFileA(SetupExePath().c_str(), (folder + "\\setup.exe").c_str(), FALSE));
        downloads = MakePackage(StripBlanks(name) + "-downloads", std::nullopt);
        program = downloads + "\\" + name + " Setup.exe";
        EXPECT_EQ(Pack(folder, program), "");
    }
    ~PackedProductWithHelper() {
        RunQuietUninstall(product + " 1.0");
        ForgetEarlierRuns(product);
        RemoveTree(target);
        RemoveTree(downloads);
        RemoveTree(version->folder);
    }

    // The packed program with /QUIET into the target; the helper's note, or none.
    std::optional<std::string> InstallAndReadNote(const std::string& noteName) const {
        RemoveFile(ReturnErrorFile());
        EXPECT_EQ(RunAndWait("\"" + program + "\" /QUIET \"/DIR=" + target + "\""), kInstalled)
            << ReadTextFile(ReturnErrorFile()).value_or("");
        return ReadTextFile(target + "\\" + noteName);
    }
};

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

// Notes every window and the theme DLL of its parent (setup) and of its parent's parent (the
// launcher), after a first line naming setup's process.
TEST(PackedRunHelper, DISABLED_ListsTheWindowsOfItsStarters) {
    WindowsOf windows;
    windows.processes[0] = ParentProcessOf(GetCurrentProcessId());
    windows.processes[1] = ParentProcessOf(windows.processes[0]);
    EnumWindows(NoteTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
        windows.Note(window);
    for (DWORD process : windows.processes)
        windows.found += ThemeDllOf(process);
    WriteTextFileWhole(OwnFolder() + "\\windows.txt",
                       std::to_string(windows.processes[0]) + "\r\n" + windows.found);
}

// Notes the compatibility layer it inherited from setup, which inherited it from the launcher.
TEST(PackedRunHelper, DISABLED_NotesItsCompatibilityLayer) {
    char value[256] = {};
    const DWORD length = GetEnvironmentVariableA("__COMPAT_LAYER", value, sizeof value);
    WriteTextFileWhole(OwnFolder() + "\\layer.txt",
                       "layer:" + std::string(value, length < sizeof value ? length : 0));
}

TEST(QuietRun, NeitherTheLauncherNorSetupSetsUpWindows) {
    const PackedProductWithHelper packed(
        "Quiet Windows", "PackedRunHelper.DISABLED_ListsTheWindowsOfItsStarters", "");
    const std::optional<std::string> listed = packed.InstallAndReadNote("windows.txt");
    ASSERT_TRUE(listed.has_value()) << "the install did not run its program";
    // The first line names setup's process, so the list is known to be of the right one.
    const std::size_t end = listed->find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(listed->substr(0, end), "0");
    EXPECT_EQ(listed->substr(end + 2), "") << "set up for windows by a quiet run";
}

TEST(LauncherRights, OnlyAPackageThatAsksForNoElevationStartsSetupWithTheCallersRights) {
    const struct {
        const char* product;
        const char* sections;
        const char* layer;
    } cases[] = {
        {"Rights Asked Not", "<PREREQUISITES>\r\nALLOWNONADMIN:1\r\n</PREREQUISITES>\r\n",
         "layer:RunAsInvoker"},
        {"Rights Of Manifest", "", "layer:"},
    };
    for (const auto& c : cases) {
        const PackedProductWithHelper packed(
            c.product, "PackedRunHelper.DISABLED_NotesItsCompatibilityLayer", c.sections);
        EXPECT_EQ(packed.InstallAndReadNote("layer.txt"), std::optional<std::string>(c.layer))
            << c.product;
    }
}

// A name outside ASCII goes into the index as UTF-8 and comes out under the same name in the
// code page setup names files in.
TEST(PackedRun, ANameOutsideAsciiIsPlacedUnderItsOwnName) {
    const std::string name = "Gr\xFC\xDF"
                             "e \xE0 la carte.txt"; // in Windows-1252
    const PackedProductWithHelper packed("Packed Names",
                                         "PackedRunHelper.DISABLED_NotesItsCompatibilityLayer", "",
                                         {{name, "umlauts and accents\r\n"}});
    ASSERT_TRUE(packed.InstallAndReadNote("layer.txt").has_value());
    EXPECT_EQ(ReadTextFile(packed.target + "\\" + name), "umlauts and accents\r\n");
}

} // namespace
} // namespace qvl::test
