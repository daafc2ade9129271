// Install Load over the real Win32 services under Wine: the machine passes a
// default package and the proposed folder is the Program Files folder a
// product of this width gets, with the product's name and version.

#include <gtest/gtest.h>

#include "setup/definition/program_files_folders.h"
#include "setup/definition/system_folders.h"
#include "setup/environment/detect_platform.h"
#include "setup/environment/install_load.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_fs_redirection.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "setup/platform/win32/win32_system_facts.h"

namespace qvl {
namespace {

// Members are built in declaration order, so facts exists before `platform` is filled from
// DetectPlatform(facts, ""); each test builds a fresh machine so runs share no state.
struct RealMachine {
    win32::Win32SystemFacts facts;
    win32::Win32Registry registry;
    win32::Win32FileSystem files;
    win32::Win32FsRedirection redirection;
    win32::Win32ProcessRunner runner;
    win32::Win32ShellFolders shell;
    RunState run;
    InstallMembers install;
    SetupSettings settings;
    PlatformInfo platform = DetectPlatform(facts, "");

    RealMachine() {
        settings.name = "Sample Tool";
        // The version keeps its leading space, because the proposed folder is name plus version:
        // "Sample Tool" + " 1.0" gives "Sample Tool 1.0".
        settings.version = " 1.0";
        run.sourceFolder = QVL_WORK_DIR;
    }

    InstallLoadResult Load() {
        // The services are given in order: messages become "message N", a missing component ends
        // the run, system folders are looked up for real, and Program Files folders are found from
        // the product's width and the width of Windows; each {} leaves a service empty.
        InstallLoadServices services{
            facts,
            registry,
            files,
            redirection,
            runner,
            [](int n) { return "message " + std::to_string(n); },
            [](const MissingComponent&) { return AfterComponentWindow::End; },
            [this] { FindSystemFolders(run, files, shell, 0); },
            {},
            [this] {
                FindProgramFilesFolders(run, {settings.installAs64Bit, platform.is64BitWindows},
                                        shell, files, registry);
                return Outcome{};
            },
            {},
            {},
            {},
        };
        InstallLoadState state{run, install, settings, platform, "1.0"};
        return RunInstallLoad(state, services);
    }
};

TEST(InstallLoadWin, ProposesTheProgramFilesFolderOfTheProductsWidth) {
    RealMachine machine;
    ASSERT_TRUE(machine.platform.is64BitWindows); // wine64: the build of these tests
    const InstallLoadResult result = machine.Load();
    ASSERT_TRUE(result.Continues()) << (result.outcome.fatal ? result.outcome.fatal->text : "");
    // The proposed folder is the Program Files folder found, plus a backslash and the product name
    // with its version.
    EXPECT_EQ(machine.install.initText1, machine.run.programFilesFolder + "\\Sample Tool 1.0");
    // A 32-bit product on 64-bit Windows is given the " (x86)" folder.
    EXPECT_NE(machine.run.programFilesFolder.find(" (x86)"), std::string::npos)
        << machine.run.programFilesFolder;
    EXPECT_EQ(machine.run.isAdmin, AdminRights::Present);

    // A second, separate machine sets the product to 64-bit, so its folder lookup runs from a
    // clean RunState.
    RealMachine native;
    native.settings.installAs64Bit = true;
    ASSERT_TRUE(native.Load().Continues());
    EXPECT_EQ(native.install.initText1, native.run.programFilesFolder + "\\Sample Tool 1.0");
    // A 64-bit product gets the native folder, with no "(x86)" in it.
    EXPECT_EQ(native.run.programFilesFolder.find("(x86)"), std::string::npos);
    EXPECT_EQ(native.install.za.size(), 2u);
}

TEST(InstallLoadWin, MeasuresTheMachine) {
    win32::Win32SystemFacts facts;
    const PlatformInfo platform = DetectPlatform(facts, "");
    EXPECT_GE(platform.osMajor, 5);
    EXPECT_EQ(platform.platformId, platformid::kNt);
    EXPECT_GT(facts.GetMemory().totalBytes, 0u);
    // An error of 0 means the free-space query for drive C succeeded.
    EXPECT_EQ(facts.GetDiskSpace('C').error, 0u);
    EXPECT_GT(facts.GetScreenSize().width, 0);
    // The second argument changes what is reported: with "/testxp64" the detected minor version
    // comes out as 1.
    EXPECT_EQ(DetectPlatform(facts, "/testxp64").osMinor, 1);
}

} // namespace
} // namespace qvl
