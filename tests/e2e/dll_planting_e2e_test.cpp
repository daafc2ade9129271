// setup.exe usually starts from a Downloads folder, next to files that nobody checked, and its
// uninstaller runs with the same rights. DLLs planted there under the names of system DLLs that
// are not KnownDLLs must not be loaded: not beside setup.exe through an install with the wizard,
// not beside the installed uninstaller through the removal, not beside a packed package's
// launcher, which is the file users download.
//
// Windows takes such names from the program's folder first; Wine does so when a DLL override
// says native before builtin, which the test sets for the programs it starts. A probe
// that loads each name plainly shows that the planting works at all, and what the loader brings
// in for any program that imports user32 before its first instruction: that much no program can
// refuse (Wine's own user32 imports version.dll; Windows' does not).

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/dll_overrides.h"
#include "driver/machine_state.h"
#include "driver/setup_driver.h"
#include "packed_program.h"

namespace qvl::test {
namespace {

const std::vector<std::string> kPlantedNames = {"version",  "wininet",   "uxtheme",
                                                "dwmapi",   "winmm",     "msimg32",
                                                "comctl32", "cryptbase", "profapi"};

std::string Joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

// The marker DLL under every planted name, beside the probe.
void Plant(const std::string& folder) {
    for (const std::string& name : kPlantedNames)
        ASSERT_TRUE(CopyFileA(BinFile("planted_marker.dll").c_str(),
                              (folder + "\\" + name + ".dll").c_str(), FALSE))
            << name;
    ASSERT_TRUE(CopyFileA(BinFile("planting_probe.exe").c_str(),
                          (folder + "\\planting_probe.exe").c_str(), FALSE));
}

// The planted names that were loaded (their markers), sorted; the markers are then removed.
std::vector<std::string> TakeLoadedNames(const std::string& folder) {
    std::vector<std::string> loaded;
    for (const std::string& name : kPlantedNames) {
        const std::string marker = folder + "\\" + name + ".dll.loaded";
        if (!FileExists(marker)) continue;
        loaded.push_back(name);
        RemoveFile(marker);
    }
    return loaded;
}

std::vector<std::string> Without(std::vector<std::string> names,
                                 const std::vector<std::string>& excused) {
    std::erase_if(names, [&excused](const std::string& name) {
        return std::find(excused.begin(), excused.end(), name) != excused.end();
    });
    return names;
}

std::optional<DWORD> RunProbe(const std::string& folder, const std::vector<std::string>& names) {
    std::string commandLine = "\"" + folder + "\\planting_probe.exe\"";
    for (const std::string& name : names)
        commandLine += " " + name + ".dll";
    return RunAndWait(commandLine);
}

TEST(DllPlanting, NoPlantedDllIsLoadedByAnInstallThroughTheWizardNorByItsRemoval) {
    const std::string name = "Planted Neighbours";
    const std::string displayName = name + " 1.0";
    ForgetArpEntry(displayName);
    const std::string package = MakePackage("planting", std::nullopt);
    const std::string target = package + "\\Installed Here";
    WriteTextFile(package + "\\tool.txt", "tool\r\n");
    WriteTextFile(package + "\\QVLset.dat",
                  "<PROGRAMINFO>\r\nNAME:" + name +
                      "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n</PROGRAMINFO>\r\n"
                      "<GUI>\r\nGUITYPE:WIZARD1\r\nSHOWWELCOME:0\r\n</GUI>\r\n"
                      "<INSTALL>\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    const std::string setupCopy = package + "\\setup.exe";
    ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), setupCopy.c_str(), FALSE));
    ASSERT_NO_FATAL_FAILURE(Plant(package));
    const PreferNativeDlls preferBeside(
        {"planting_probe.exe", "setup.exe", "Uninstall-" + StripBlanks(name) + ".exe"},
        kPlantedNames);

    // The planting works: a program that loads the names plainly gets every planted DLL.
    ASSERT_EQ(RunProbe(package, kPlantedNames), 0u);
    ASSERT_EQ(TakeLoadedNames(package), kPlantedNames)
        << "a planted DLL was not loaded even for a program that asks for it by name";
    ASSERT_EQ(RunProbe(package, {}), 0u);
    const std::vector<std::string> loadedByTheLoader = TakeLoadedNames(package);
    if (!loadedByTheLoader.empty())
        std::cout << "[ NOTE     ] loaded for any program with windows, before its code runs: "
                  << Joined(loadedByTheLoader, ", ") << "\n";

    {
        SetupRun run(package, "\"" + package + "\\QVLset.dat\" \"/DIR=" + target + "\"", setupCopy);
        ASSERT_TRUE(run.Started());
        HWND wizard = run.WaitForWindow({"frmWizard1", ""});
        if (wizard == nullptr) {
            const auto exitCode = run.WaitForExit(10s);
            FAIL() << "setup.exe showed no wizard beside the planted DLLs; exit code "
                   << (exitCode ? std::to_string(*exitCode) : "none")
                   << ", planted DLLs loaded: " << Joined(TakeLoadedNames(package), ", ");
        }
        ASSERT_TRUE(ClickWhenShown(wizard, "Next", 60s));
        ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";
        EXPECT_TRUE(ClickWhenShown(wizard, "OK", 60s)) << "no finish page";
        EXPECT_EQ(run.WaitForExit(60s), 0u);
    }
    EXPECT_EQ(Without(TakeLoadedNames(package), loadedByTheLoader), std::vector<std::string>{})
        << "setup.exe loaded these planted DLLs";
    ASSERT_EQ(ReadTextFile(target + "\\tool.txt"), "tool\r\n") << "not installed";

    ASSERT_NO_FATAL_FAILURE(Plant(target));
    const auto uninstall = ArpValue(displayName, "UninstallString");
    ASSERT_TRUE(uninstall) << "no Add/Remove Programs entry";
    const Removal removal = RunUninstaller(*uninstall + " /AUTO");
    EXPECT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, 0u) << Joined(removal.notices, " | ");
    EXPECT_EQ(Without(TakeLoadedNames(target), loadedByTheLoader), std::vector<std::string>{})
        << "the uninstaller loaded these planted DLLs";
    EXPECT_FALSE(FileExists(target + "\\tool.txt")) << "not removed";
    EXPECT_FALSE(ArpEntryExists(displayName));
    RemoveTree(package);
}

TEST(DllPlanting, NoPlantedDllIsLoadedByTheLauncherOfAPackedPackage) {
    const std::string name = "Planted Packed";
    const std::string displayName = name + " 1.0";
    ForgetArpEntry(displayName);
    const std::string package = MakePackage("planting-packed", std::nullopt);
    WriteTextFile(package + "\\tool.txt", "tool\r\n");
    WriteTextFile(package + "\\QVLset.dat",
                  "<PROGRAMINFO>\r\nNAME:" + name +
                      "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n</PROGRAMINFO>\r\n"
                      "<INSTALL>\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), (package + "\\setup.exe").c_str(), FALSE));
    const std::string downloads = MakePackage("planting-downloads", std::nullopt);
    const std::string program = downloads + "\\packed.exe";
    ASSERT_EQ(Pack(package, program), "");
    ASSERT_NO_FATAL_FAILURE(Plant(downloads));
    const PreferNativeDlls preferBeside({"planting_probe.exe", "packed.exe", "setup.exe"},
                                        kPlantedNames);
    ASSERT_EQ(RunProbe(downloads, kPlantedNames), 0u);
    ASSERT_EQ(TakeLoadedNames(downloads), kPlantedNames)
        << "a planted DLL was not loaded even for a program that asks for it by name";
    ASSERT_EQ(RunProbe(downloads, {}), 0u);
    const std::vector<std::string> loadedByTheLoader = TakeLoadedNames(downloads);

    const std::string target = package + "\\Installed Here";
    EXPECT_EQ(RunAndWait("\"" + program + "\" /QUIET \"/DIR=" + target + "\""), 0u)
        << ReadTextFile(ReturnErrorFile()).value_or("");
    EXPECT_EQ(Without(TakeLoadedNames(downloads), loadedByTheLoader), std::vector<std::string>{})
        << "the launcher loaded these planted DLLs";
    EXPECT_EQ(ReadTextFile(target + "\\tool.txt"), "tool\r\n") << "not installed";
    EXPECT_EQ(RunQuietUninstall(displayName), 0u);
    RemoveTree(downloads);
    RemoveTree(package);
}

} // namespace
} // namespace qvl::test
