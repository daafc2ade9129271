// Finding an earlier installation through the Add/Remove Programs entries.

#include <gtest/gtest.h>

#include "fakes/memory_file_system.h"
#include "fakes/memory_registry.h"
#include "setup/steps/previous_install.h"

namespace qvl {
namespace {

// The root handles of HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER and the type code of REG_SZ as
// Windows defines them.
constexpr uint32_t kLocalMachine = 0x80000002;
constexpr uint32_t kCurrentUser = 0x80000001;
constexpr uint32_t kRegSz = 1;

class PreviousInstallTest : public ::testing::Test {
  protected:
    // Stores the string as a NUL-terminated REG_SZ value named UninstallString under the product's
    // entry in the uninstall key.
    void Register(uint32_t root, const std::string& name, const std::string& uninstallString) {
        std::vector<uint8_t> bytes(uninstallString.begin(), uninstallString.end());
        bytes.push_back(0);
        registry.PutValue(root, std::string(kUninstallKey) + name, "UninstallString", kRegSz,
                          bytes);
    }
    // Scope 1, the default, searches both the machine's and the current user's entries, as the
    // tests below show; scope 2 leaves out the machine's.
    PreviousInstall Find(std::vector<UpgradeEntry> list, int16_t scope = 1) {
        RegistryHelpers helpers(registry);
        return FindPreviousInstall(helpers, files, list, scope);
    }

    fakes::MemoryRegistry registry;
    fakes::MemoryFileSystem files;
};

TEST_F(PreviousInstallTest, ReadsTheUninstallerAndItsDefinitionFile) {
    // The doubled blank and the trailing blank are dropped, and the folder is the uninstaller's
    // directory without its final backslash.
    Register(kLocalMachine, "Tool 1.0", "C:\\Tool\\Uninstall-Tool.exe  C:\\Tool\\QVLun.dat ");
    RegistryHelpers helpers(registry);
    const UninstallEntry entry = ReadUninstallString(helpers, "Tool 1.0", kLocalMachine);
    EXPECT_EQ(entry.uninstallerPath, "C:\\Tool\\Uninstall-Tool.exe");
    EXPECT_EQ(entry.uninstallFile, "C:\\Tool\\QVLun.dat");
    EXPECT_EQ(entry.folder, "C:\\Tool");

    struct Case {
        const char* value;
    } unusable[] = {{""},
                    {"C:\\Tool\\remove.com C:\\Tool\\QVLun.dat"},
                    {"C:\\Tool\\Uninstall.exe C:\\Tool\\QVLun.txt"}};
    for (const Case& c : unusable) {
        Register(kLocalMachine, "Other", c.value);
        EXPECT_EQ(ReadUninstallString(helpers, "Other", kLocalMachine).folder, "") << c.value;
    }
    EXPECT_EQ(ReadUninstallString(helpers, "Not There", kLocalMachine).folder, "");
}

TEST_F(PreviousInstallTest, FirstEntryStillInPlaceWins) {
    // 0.8 is registered but its files are gone; 0.9 is installed for the current user.
    Register(kLocalMachine, "Tool 0.8", "C:\\Old\\Uninstall.exe C:\\Old\\QVLun.dat");
    Register(kCurrentUser, "Tool 0.9", "C:\\Tool\\Uninstall.exe C:\\Tool\\QVLun.dat");
    Register(kLocalMachine, "Tool 0.95", "C:\\Tool2\\Uninstall.exe C:\\Tool2\\QVLun.dat");
    files.AddFile("C:\\Tool\\QVLun.dat");
    files.AddFile("C:\\Tool2\\QVLun.dat");

    // Entries are tried in list order and the first whose uninstall file exists on disk wins: 0.8
    // is passed over, and 0.95, though present, comes too late. The second field of the winning
    // entry becomes the external upgrade program.
    const PreviousInstall found =
        Find({{"Tool 0.8", ""}, {"Tool 0.9", "upgrade.exe"}, {"Tool 0.95", ""}});
    EXPECT_EQ(found.foundProgramName, "Tool 0.9");
    EXPECT_EQ(found.previousFolder, "C:\\Tool");
    EXPECT_EQ(found.previousUninstallerPath, "C:\\Tool\\Uninstall.exe");
    EXPECT_EQ(found.previousUninstallFile, "C:\\Tool\\QVLun.dat");
    EXPECT_EQ(found.externalUpgradeProgram, "upgrade.exe");
}

TEST_F(PreviousInstallTest, NeedsAnUninstallFileOfThisProgramsKind) {
    // An existing .dat file with a name other than the one this program writes is not enough to
    // count as found.
    Register(kLocalMachine, "Tool", "C:\\Tool\\Uninstall.exe C:\\Tool\\other.dat");
    files.AddFile("C:\\Tool\\other.dat");
    EXPECT_FALSE(Find({{"Tool", ""}}).Found());
}

TEST_F(PreviousInstallTest, CurrentUserScopeIgnoresTheMachineEntries) {
    Register(kLocalMachine, "Tool", "C:\\Tool\\Uninstall.exe C:\\Tool\\QVLun.dat");
    files.AddFile("C:\\Tool\\QVLun.dat");
    EXPECT_TRUE(Find({{"Tool", ""}}, 1).Found());
    EXPECT_FALSE(Find({{"Tool", ""}}, 2).Found());
}

TEST_F(PreviousInstallTest, UninstallStringQuotedOrNot) {
    // Earlier versions wrote the command unquoted; this one quotes the uninstaller, and the
    // file when it has a blank.
    struct Case {
        const char* value;
        const char* uninstaller;
        const char* file;
    } cases[] = {
        {"C:\\Tool\\Uninstall-Tool.exe C:\\Tool\\QVLun.dat", "C:\\Tool\\Uninstall-Tool.exe",
         "C:\\Tool\\QVLun.dat"},
        {"C:\\My Tool\\Uninstall-Tool.exe C:\\My Tool\\QVLun.dat",
         "C:\\My Tool\\Uninstall-Tool.exe", "C:\\My Tool\\QVLun.dat"},
        {"\"C:\\My Tool\\Uninstall-Tool.exe\" \"C:\\My Tool\\QVLun1.dat\"",
         "C:\\My Tool\\Uninstall-Tool.exe", "C:\\My Tool\\QVLun1.dat"},
        {"\"C:\\Tool\\Uninstall-Tool.exe\" C:\\Tool\\QVLun.dat", "C:\\Tool\\Uninstall-Tool.exe",
         "C:\\Tool\\QVLun.dat"},
        // An .exe inside the folder name does not cut a quoted path short.
        {"\"C:\\a.exe dir\\Uninstall.exe\" \"C:\\a.exe dir\\QVLun.dat\"",
         "C:\\a.exe dir\\Uninstall.exe", "C:\\a.exe dir\\QVLun.dat"},
    };
    RegistryHelpers helpers(registry);
    // Unquoted strings are split after ".exe" even when the paths hold blanks, quoted parts lose
    // their quotes, and the whole string is kept as written.
    for (const Case& c : cases) {
        Register(kLocalMachine, "Tool", c.value);
        const UninstallEntry entry = ReadUninstallString(helpers, "Tool", kLocalMachine);
        EXPECT_EQ(entry.uninstallerPath, c.uninstaller) << c.value;
        EXPECT_EQ(entry.uninstallFile, c.file) << c.value;
        EXPECT_EQ(entry.uninstallString, c.value);
    }
    // A quoted uninstaller that is not an .exe, or an opening quote with no closing one, gives no
    // split.
    EXPECT_FALSE(SplitUninstallString("\"C:\\Tool\\remove.com\" C:\\Tool\\QVLun.dat"));
    EXPECT_FALSE(SplitUninstallString("\"C:\\Tool\\Uninstall.exe C:\\Tool\\QVLun.dat"));

    // The folder comes from the unquoted uninstaller path, so the blank inside it survives.
    Register(kLocalMachine, "Spaced", "\"C:\\My Tool\\Uninstall.exe\" \"C:\\My Tool\\QVLun.dat\"");
    files.AddFile("C:\\My Tool\\QVLun.dat");
    const PreviousInstall found = Find({{"Spaced", ""}});
    EXPECT_EQ(found.previousFolder, "C:\\My Tool");
    EXPECT_EQ(found.previousUninstallFile, "C:\\My Tool\\QVLun.dat");
}

} // namespace
} // namespace qvl
