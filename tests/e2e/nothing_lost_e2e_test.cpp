// An upgrade that does not complete never loses the user's file: the old version's removal
// fails, the user cancels from the wizard, or setup is ended in the middle of the copy (and
// the next run undoes what the ended run left before it installs).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr DWORD kNotInstalled = 1603;

// Bytes no product file holds: the user's own version of data.txt.
std::string UsersData() {
    std::string data;
    for (int i = 0; i < 5000; ++i)
        data += static_cast<char>((i * 167 + 11) % 256);
    return data;
}

// One product in two versions; the second upgrades the first in place and carries data.txt
// over. The second ships no data.txt of its own, so that the folder may hold the user's.
struct Upgrade {
    std::string product, target, v1, v2;

    Upgrade(const std::string& name, int bulkFiles) : product(name) {
        for (const char* version : {" 1.0", " 2.0"})
            ForgetArpEntry(product + version);
        target = WorkFolder() + "\\" + product + " " + std::to_string(GetTickCount64());
        v1 = Version("1.0", "APPLICATION", "product\\data.txt<TO><PROGRAMFOLDER>\r\n", "");
        WriteTextFile(v1 + "\\product\\data.txt", "default data\r\n");
        v2 = Version("2.0", "APPWITHUPGRADE",
                     bulkFiles ? "product\\bulk\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\bulk\r\n" : "",
                     "<UPGRADEFILES>\r\ndata.txt<TO>data.txt\r\n</UPGRADEFILES>\r\n");
        // In folders of their own: the copy lets window events in between folders.
        const std::string bulk = v2 + "\\product\\bulk";
        if (bulkFiles) CreateDirectoryA(bulk.c_str(), nullptr);
        const std::string block(16 * 1024, 'b');
        for (int i = 0; i < bulkFiles; ++i) {
            const std::string folder = bulk + "\\f" + std::to_string(i / 100);
            if (i % 100 == 0) CreateDirectoryA(folder.c_str(), nullptr);
            WriteTextFile(folder + "\\part" + std::to_string(i) + ".bin", block);
        }
    }

    std::string Version(const std::string& version, const std::string& type,
                        const std::string& installLines, const std::string& sections) {
        const std::string folder = MakePackage("nothing-lost", std::nullopt);
        CreateDirectoryA((folder + "\\product").c_str(), nullptr);
        WriteTextFile(folder + "\\product\\tool.txt", "tool " + version + "\r\n");
        WriteTextFile(folder + "\\QVLset.dat",
                      "<PROGRAMINFO>\r\nNAME:" + product + "\r\nVERSION:" + version +
                          "\r\nTYPE:" + type + "\r\n" +
                          (version == "1.0" ? "" : "UPGRADETHIS:" + product + " 1.0\r\n") +
                          "</PROGRAMINFO>\r\n<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n"
                          "</MISCELLANEOUS>\r\n<INSTALL>\r\n"
                          "product\\tool.txt<TO><PROGRAMFOLDER>\r\n" +
                          installLines + "</INSTALL>\r\n" + sections);
        return folder;
    }

    std::string QuietArguments(const std::string& package) const {
        return "\"" + package + "\\QVLset.dat\" /QUIET \"/DIR=" + target + "\"";
    }
    DWORD Install(const std::string& package) const {
        SetupRun run(package, QuietArguments(package));
        EXPECT_TRUE(run.Started());
        return run.WaitForExit(180s).value_or(0xFFFFFFFF);
    }
    // Version 1 installed, and the user has since changed data.txt.
    void InstallFirstAndChangeTheData() const {
        RemoveFile(ReturnErrorFile());
        ASSERT_EQ(Install(v1), kInstalled) << ReadTextFile(ReturnErrorFile()).value_or("");
        WriteTextFile(target + "\\data.txt", UsersData());
    }
    // data.txt holds the user's bytes (a mismatch says what is there instead, briefly).
    ::testing::AssertionResult HoldsUsersData() const {
        const std::optional<std::string> data = ReadTextFile(target + "\\data.txt");
        if (data == UsersData()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "data.txt "
               << (data ? std::to_string(data->size()) + " bytes, not the user's"
                        : std::string("is missing"));
    }
};

// The product's journal files in the temporary folder.
std::vector<std::string> JournalFiles(const std::string& product) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    const std::string folder = TempFolder();
    HANDLE find = FindFirstFileA((folder + "\\QVLjournal-" + product + "-*.dat").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        found.push_back(folder + "\\" + entry.cFileName);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return found;
}

TEST(NothingLost, TheUsersFileIsKeptWhenTheOldVersionCannotBeRemoved) {
    Upgrade upgrade("Kept When Stuck", 0);
    upgrade.InstallFirstAndChangeTheData();
    // Held open without sharing, the old uninstall file cannot be read by its uninstaller.
    const std::string uninstallFile = upgrade.target + "\\QVLun.dat";
    HANDLE held = CreateFileA(uninstallFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(upgrade.Install(upgrade.v2), kNotInstalled);
    CloseHandle(held);
    EXPECT_EQ(ReadTextFile(ReturnErrorFile()),
              "The OLD version of the program WAS FOUND, but could NOT be removed.\r\n");
    EXPECT_TRUE(upgrade.HoldsUsersData());
    EXPECT_TRUE(ArpEntryExists(upgrade.product + " 1.0"));
    EXPECT_TRUE(JournalFiles(upgrade.product).empty());
}

TEST(NothingLost, TheUsersFileIsKeptWhenTheUpgradeIsCancelledFromTheWizard) {
    Upgrade upgrade("Kept When Cancelled", 1500);
    upgrade.InstallFirstAndChangeTheData();
    SetupRun run(upgrade.v2, "\"" + upgrade.v2 + "\\QVLset.dat\" \"/DIR=" + upgrade.target + "\"");
    ASSERT_TRUE(run.Started());
    HWND wizard = run.WaitForWindow({"frmWizard1", ""});
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ClickButton(wizard, "Next"));
    ASSERT_TRUE(CancelOnTheProgressPage(run, wizard)) << "no Cancel on the progress page";
    HWND notice = run.WaitForWindow({"Notice1", ""}, 120s);
    ASSERT_NE(notice, nullptr);
    ClickButton(notice, "OK");
    EXPECT_TRUE(run.WaitForExit(60s));
    EXPECT_TRUE(upgrade.HoldsUsersData());
    EXPECT_FALSE(FileExists(upgrade.target + "\\bulk"));
    EXPECT_FALSE(ArpEntryExists(upgrade.product + " 2.0"));
    EXPECT_TRUE(JournalFiles(upgrade.product).empty());
}

TEST(NothingLost, AnEndedUpgradeIsUndoneByTheNextRunAndTheUsersFileIsKept) {
    Upgrade upgrade("Kept When Ended", 1500);
    upgrade.InstallFirstAndChangeTheData();
    for (const std::string& stale : JournalFiles(upgrade.product))
        RemoveFile(stale);
    {
        SetupRun run(upgrade.v2, upgrade.QuietArguments(upgrade.v2));
        ASSERT_TRUE(run.Started());
        // Ended as soon as the journal shows the copy placing the new version's files.
        // The journal doubles each backslash of a path.
        std::string copying = "file\t";
        for (char c : upgrade.target + "\\bulk\\")
            copying += c == '\\' ? std::string("\\\\") : std::string(1, c);
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            for (const std::string& journal : JournalFiles(upgrade.product)) {
                std::string text = ReadTextFile(journal).value_or("");
                if (text.find(copying) != std::string::npos) {
                    HANDLE process =
                        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, run.ProcessId());
                    ASSERT_NE(process, nullptr);
                    TerminateProcess(process, 1);
                    WaitForSingleObject(process, 10000);
                    CloseHandle(process);
                    ended = true;
                }
            }
            if (!ended) Sleep(5);
        }
        ASSERT_TRUE(ended) << "the copy was never seen in the journal";
    }
    // The old version is gone with its own uninstaller; the user's file only saved.
    EXPECT_FALSE(ArpEntryExists(upgrade.product + " 1.0"));
    EXPECT_FALSE(upgrade.HoldsUsersData());
    ASSERT_EQ(JournalFiles(upgrade.product).size(), 1u);

    // The next run undoes the ended one first, then installs.
    RemoveFile(ReturnErrorFile());
    EXPECT_EQ(upgrade.Install(upgrade.v2), kInstalled)
        << ReadTextFile(ReturnErrorFile()).value_or("");
    EXPECT_TRUE(upgrade.HoldsUsersData());
    const std::string log =
        ReadTextFile(upgrade.v2 + "\\Install Log-KeptWhenEnded.txt").value_or("");
    EXPECT_NE(log.find(" - BEGIN Rolling back an unfinished earlier run of this setup"),
              std::string::npos)
        << log.substr(0, 3000);
    EXPECT_TRUE(JournalFiles(upgrade.product).empty());

    // Removed, the product leaves only the user's own file.
    EXPECT_EQ(RunQuietUninstall(upgrade.product + " 2.0"), 0u);
    EXPECT_TRUE(GoneWithin(upgrade.target + "\\bulk", kUninstallerGoneLimitMs));
    EXPECT_FALSE(FileExists(upgrade.target + "\\tool.txt"));
    EXPECT_TRUE(upgrade.HoldsUsersData());
    EXPECT_FALSE(ArpEntryExists(upgrade.product + " 2.0"));
}

} // namespace
} // namespace qvl::test
