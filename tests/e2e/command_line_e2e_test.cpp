// Programs that setup and the uninstaller start from a path with blanks in it, unquoted in the
// text they come from (an old version's UninstallString, a line the uninstaller runs): the
// program named is the one that runs, never a program planted where the path's first word
// ends ("...\Old.exe" for "...\Old App\Uninstall.exe").

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
const std::string kHelperOnly =
    "--gtest_also_run_disabled_tests --gtest_filter=CommandLineHelper.DISABLED_NotesItsStart";

// A program that plays the planted one or the genuine one: a copy of this test program
// that adds its own path to the mark file named in its environment and ends with exit code 0.
TEST(CommandLineHelper, DISABLED_NotesItsStart) {
    char mark[MAX_PATH] = {};
    if (GetEnvironmentVariableA("QVL_MARK_FILE", mark, MAX_PATH) == 0) return;
    const std::string before = ReadTextFile(mark).value_or("");
    WriteTextFileWhole(mark, before + OwnProgram() + "\r\n");
}

// While it lives, every copy of this program started by setup or the uninstaller runs only
// the helper above (a planted one gets no switches of ours), and notes its start in the mark
// file.
class StartedCopiesNoteThemselves {
  public:
    explicit StartedCopiesNoteThemselves(const std::string& markFile) {
        SetEnvironmentVariableA("QVL_MARK_FILE", markFile.c_str());
        SetEnvironmentVariableA("GTEST_FILTER", "CommandLineHelper.DISABLED_NotesItsStart");
        SetEnvironmentVariableA("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
    }
    ~StartedCopiesNoteThemselves() {
        for (const char* name : {"QVL_MARK_FILE", "GTEST_FILTER", "GTEST_ALSO_RUN_DISABLED_TESTS"})
            SetEnvironmentVariableA(name, nullptr);
    }
};

// A folder without blanks that holds the folder with them and the planted program.
std::string FreshRoot(const std::string& name) {
    const std::string root = WorkFolder() + "\\" + name + "-" + std::to_string(GetTickCount64());
    CreateDirectoryA(root.c_str(), nullptr);
    return root;
}

std::string Package(const std::string& product, const std::string& version,
                    const std::string& extra) {
    const std::string folder = MakePackage("command-line", std::nullopt);
    CreateDirectoryA((folder + "\\product").c_str(), nullptr);
    WriteTextFile(folder + "\\product\\tool.txt", "tool " + version + "\r\n");
    EXPECT_TRUE(CopyFileA(OwnProgram().c_str(), (folder + "\\product\\helper.exe").c_str(), FALSE));
    WriteTextFile(folder + "\\QVLset.dat",
                  "<PROGRAMINFO>\r\nNAME:" + product + "\r\nVERSION:" + version + "\r\n" + extra +
                      "</PROGRAMINFO>\r\n<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n"
                      "product\\helper.exe<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"
                      "<UNINSTALLRUNPROGRAMS>\r\n<PROGRAMFOLDER>\\helper.exe " +
                      kHelperOnly +
                      "\r\n"
                      "</UNINSTALLRUNPROGRAMS>\r\n");
    return folder;
}

DWORD InstallQuietly(const std::string& package, const std::string& target) {
    SetupRun run(package, "\"" + package + "\\QVLset.dat\" /QUIET \"/DIR=" + target + "\"");
    EXPECT_TRUE(run.Started());
    return run.WaitForExit(120s).value_or(0xFFFFFFFF);
}

void Forget(const std::string& product) {
    for (const char* version : {" 1.0", " 2.0"})
        ForgetArpEntry(product + version);
}

// The uninstaller's own program line, <PROGRAMFOLDER>\helper.exe, in a folder with a blank.
TEST(CommandLines, TheUninstallerRunsTheProgramItsLineNamesNotOnePlantedBeforeTheBlank) {
    const std::string product = "Command Lines";
    Forget(product);
    const std::string root = FreshRoot("cmdline-uninstall");
    const std::string target = root + "\\App Folder";
    const std::string planted = root + "\\App.exe";
    ASSERT_TRUE(CopyFileA(OwnProgram().c_str(), planted.c_str(), FALSE));
    const std::string mark = root + "\\started.txt";

    ASSERT_EQ(InstallQuietly(Package(product, "1.0", ""), target), kInstalled);
    {
        StartedCopiesNoteThemselves noting(mark);
        EXPECT_EQ(RunQuietUninstall(product + " 1.0"), std::optional<DWORD>(0));
    }
    EXPECT_EQ(ReadTextFile(mark), target + "\\helper.exe\r\n");
    EXPECT_FALSE(ArpEntryExists(product + " 1.0"));
}

// An old version whose UninstallString is unquoted: the upgrade starts that version's
// uninstaller by its path.
TEST(CommandLines, AnUpgradeRunsTheOldUninstallerNotAProgramPlantedBeforeTheBlank) {
    const std::string product = "Old Command Line";
    Forget(product);
    const std::string root = FreshRoot("cmdline-upgrade");
    const std::string target = root + "\\Old App";
    const std::string planted = root + "\\Old.exe";
    ASSERT_TRUE(CopyFileA(OwnProgram().c_str(), planted.c_str(), FALSE));
    const std::string mark = root + "\\started.txt";

    ASSERT_EQ(InstallQuietly(Package(product, "1.0", ""), target), kInstalled);
    // As an earlier setup, or a hand, may have written it: no quotes around either path.
    const std::string key = ArpKey(product + " 1.0");
    const std::optional<std::string> uninstall = ArpValue(product + " 1.0", "UninstallString");
    ASSERT_TRUE(uninstall);
    std::string unquoted = *uninstall;
    std::erase(unquoted, '"');
    ASSERT_NE(unquoted.find("Old App\\"), std::string::npos) << unquoted;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY entry = nullptr;
        if (!ValueText(root, key, "UninstallString") ||
            RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &entry) !=
                ERROR_SUCCESS)
            continue;
        RegSetValueExA(entry, "UninstallString", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(unquoted.c_str()),
                       static_cast<DWORD>(unquoted.size() + 1));
        RegCloseKey(entry);
    }

    StartedCopiesNoteThemselves noting(mark); // the removals below start the helper too
    EXPECT_EQ(InstallQuietly(Package(product, "2.0",
                                     "TYPE:APPWITHUPGRADE\r\nUPGRADETHIS:" + product + " 1.0\r\n"),
                             target),
              kInstalled)
        << ReadTextFile(ReturnErrorFile()).value_or("");
    // The old uninstaller ran its own line (the helper in the old folder); the planted
    // program never started.
    EXPECT_EQ(ReadTextFile(mark), target + "\\helper.exe\r\n");
    EXPECT_FALSE(ArpEntryExists(product + " 1.0"));
    EXPECT_TRUE(ArpEntryExists(product + " 2.0"));
    RunQuietUninstall(product + " 2.0");
}

} // namespace
} // namespace qvl::test
