// setup.exe installs for real: /QUIET installs a package with files, a tree,
// a link and registry values; its uninstaller removes all of it again; a
// failing install leaves the machine as it was and says so with exit 1603.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "driver/machine_state.h"
#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

constexpr DWORD kInstalled = 0;
constexpr DWORD kNotInstalled = 1603;

// Every file below folder, as paths relative to it, sorted.
void ListFiles(const std::string& folder, const std::string& prefix,
               std::vector<std::string>& names) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder + "\\" + name, prefix + name + "\\", names);
        else
            names.push_back(prefix + name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
}

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    ListFiles(folder, "", names);
    return names;
}

// The files below the folder, as one line for a failure message.
std::string FilesLeftIn(const std::string& folder) {
    std::string text;
    for (const std::string& name : FilesBelow(folder))
        text += " " + name;
    return text;
}

// A package whose product lies in its "product" folder, with one strict file
// and a wildcard item over a tree of folders.
struct Package {
    std::string folder;
    std::string product;
    std::string target;
    std::string name;

    Package(const std::string& productName, const std::string& extraInstallLines,
            const std::string& extraSections = "")
        : name(productName) {
        folder = MakePackage("install", std::nullopt);
        product = folder + "\\product";
        target = folder + "\\Installed Here\\" + name;
        CreateDirectoryA(product.c_str(), nullptr);
        CreateDirectoryA((product + "\\tree").c_str(), nullptr);
        CreateDirectoryA((product + "\\tree\\sub").c_str(), nullptr);
        CreateDirectoryA((product + "\\tree\\sub\\deeper").c_str(), nullptr);
        WriteTextFile(product + "\\tool.txt", "tool\r\n");
        std::string bytes;
        for (int i = 0; i < 70000; ++i)
            bytes += static_cast<char>((i * 7919) % 256);
        WriteTextFile(product + "\\tree\\data.bin", bytes);
        WriteTextFile(product + "\\tree\\sub\\a.txt", "a");
        WriteTextFile(product + "\\tree\\sub\\deeper\\b.txt", "b");
        WriteTextFile(folder + "\\QVLset.dat",
                      "<PROGRAMINFO>\r\nNAME:" + name +
                          "\r\nVERSION:1.0\r\nTYPE:APPLICATION\r\n</PROGRAMINFO>\r\n"
                          "<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n</MISCELLANEOUS>\r\n"
                          "<INSTALL>\r\nproduct\\tool.txt<TO><PROGRAMFOLDER>\r\n"
                          "product\\tree\\*.*<RECURSIVE><TO><PROGRAMFOLDER>\\tree\r\n" +
                          extraInstallLines + "</INSTALL>\r\n" + extraSections);
    }
    std::string Arguments() const {
        return "\"" + folder + "\\QVLset.dat\" /QUIET \"/DIR=" + target + "\"";
    }
    // The log is named after the product with its blanks removed.
    std::string Log() const {
        std::string file = name;
        std::erase(file, ' ');
        return "Install Log-" + file + ".txt";
    }
};

TEST(QuietInstall, InstallsEverythingAndItsUninstallerRemovesItAgain) {
    const std::string key = "Software\\QVL Tests\\Round Trip";
    Package package("Round Trip", "",
                    "<LINKS>\r\n<PROGRAMFOLDER>\\tool.txt<LOCATION>PROGRAMSUSER<NAME>Round Trip "
                    "Tool\r\n</LINKS>\r\n<REGISTRY>\r\nCREATEKEY:HKEY_CURRENT_USER\\" +
                        key + "\r\nSETKEYVALUE:HKEY_CURRENT_USER\\" + key +
                        "<VALUE>Folder<TO><PROGRAMFOLDER>\r\n</REGISTRY>\r\n");
    RemoveFile(ReturnErrorFile());
    {
        SetupRun run(package.folder, package.Arguments());
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WindowsShownUntilExit(60s), std::vector<std::string>{});
        EXPECT_EQ(run.WaitForExit(), kInstalled);
    }
    EXPECT_FALSE(FileExists(ReturnErrorFile())) << ReadTextFile(ReturnErrorFile()).value_or("");

    // The files, byte for byte, the tree in its folders.
    for (const char* name :
         {"\\tool.txt", "\\tree\\data.bin", "\\tree\\sub\\a.txt", "\\tree\\sub\\deeper\\b.txt"})
        EXPECT_TRUE(ReadTextFile(package.target + name) == ReadTextFile(package.product + name))
            << name;
    EXPECT_EQ(ValueText(HKEY_CURRENT_USER, key, "Folder"), package.target);
    const std::string uninstallFile = package.target + "\\QVLun.dat";
    ASSERT_TRUE(FileExists(uninstallFile));
    const std::string arp = ArpKey("Round Trip 1.0");
    HKEY scope = KeyExists(HKEY_LOCAL_MACHINE, arp) ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const auto quietUninstall = ValueText(scope, arp, "QuietUninstallString");
    ASSERT_TRUE(quietUninstall) << "no Add/Remove Programs entry";
    EXPECT_EQ(ValueText(scope, arp, "InstallLocation"), package.target);

    // The log has its header and its completion line.
    const std::string log = ReadTextFile(package.folder + "\\" + package.Log()).value_or("");
    EXPECT_NE(log.find(" - BEGIN Copying Files"), std::string::npos);
    EXPECT_NE(log.find("**PROGRAM INSTALLATION COMPLETE!**"), std::string::npos);

    // What Add/Remove Programs would run for an administrator removes it all.
    EXPECT_EQ(RunAndWait(*quietUninstall), 0u);
    EXPECT_TRUE(GoneWithin(package.target, kUninstallerGoneLimitMs))
        << "left:" << FilesLeftIn(package.target);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    EXPECT_FALSE(KeyExists(scope, arp));
}

// A name may hold what a file name cannot: the log and the uninstaller are named without it.
TEST(QuietInstall, AProductWhoseNameHoldsAVerticalBarInstallsAndIsRemoved) {
    Package package("Tools | Pro", "");
    package.target = package.folder + "\\Installed Here\\Tools Pro";
    RemoveFile(ReturnErrorFile());
    {
        SetupRun run(package.folder, package.Arguments());
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    }
    EXPECT_FALSE(FileExists(ReturnErrorFile())) << ReadTextFile(ReturnErrorFile()).value_or("");
    EXPECT_EQ(ReadTextFile(package.target + "\\tool.txt"), "tool\r\n");
    EXPECT_TRUE(FileExists(package.target + "\\Uninstall-ToolsPro.exe"));
    const std::string log =
        ReadTextFile(package.folder + "\\Install Log-ToolsPro.txt").value_or("");
    EXPECT_NE(log.find("INSTALLATION LOG FILE FOR Tools | Pro 1.0"), std::string::npos) << log;

    EXPECT_EQ(RunQuietUninstall("Tools | Pro 1.0"), 0u);
    EXPECT_TRUE(GoneWithin(package.target, kUninstallerGoneLimitMs))
        << "left:" << FilesLeftIn(package.target);
    EXPECT_FALSE(ArpEntryExists("Tools | Pro 1.0"));

    // Without a folder given, the proposed one is named after the product without the bar.
    {
        SetupRun run(package.folder, "\"" + package.folder + "\\QVLset.dat\" /QUIET");
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    }
    EXPECT_FALSE(FileExists(ReturnErrorFile())) << ReadTextFile(ReturnErrorFile()).value_or("");
    const std::string arp = ArpKey("Tools | Pro 1.0");
    const auto folder = ValueText(HKEY_LOCAL_MACHINE, arp, "InstallLocation");
    ASSERT_TRUE(folder) << "not installed";
    EXPECT_EQ(folder->substr(folder->rfind('\\') + 1), "Tools  Pro 1.0");
    EXPECT_EQ(ReadTextFile(*folder + "\\tool.txt"), "tool\r\n");
    EXPECT_EQ(RunQuietUninstall("Tools | Pro 1.0"), 0u);
    EXPECT_TRUE(GoneWithin(*folder, kUninstallerGoneLimitMs)) << "left:" << FilesLeftIn(*folder);
}

TEST(QuietInstall, FailureRollsBackAndEndsWith1603) {
    struct Case {
        const char* name;
        std::string installLines;
        bool targetExistsBefore;
        std::string returnText;
    } cases[] = {
        {"strict missing source", "product\\missing.txt<TO><PROGRAMFOLDER>\r\n", false,
         "An error occurred while trying to install."},
        {"existing target", "", true,
         "One or more of the files that need to be installed already exist in the target "
         "folder.\r\nA critical error occurred which prevents this program from installing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Package package(std::string("Fail ") + (c.targetExistsBefore ? "Exists" : "Missing"),
                        c.installLines);
        if (c.targetExistsBefore) {
            CreateDirectoryA((package.folder + "\\Installed Here").c_str(), nullptr);
            CreateDirectoryA(package.target.c_str(), nullptr);
            WriteTextFile(package.target + "\\tool.txt", "the user's own file");
        }
        const std::vector<std::string> before = FilesBelow(package.folder + "\\Installed Here");
        RemoveFile(ReturnErrorFile());
        SetupRun run(package.folder, package.Arguments());
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WindowsShownUntilExit(60s), std::vector<std::string>{});
        EXPECT_EQ(run.WaitForExit(), kNotInstalled);
        EXPECT_EQ(ReadTextFile(ReturnErrorFile()), c.returnText + "\r\n");
        EXPECT_EQ(FilesBelow(package.folder + "\\Installed Here"), before);
        if (c.targetExistsBefore)
            EXPECT_EQ(ReadTextFile(package.target + "\\tool.txt"), "the user's own file");
        else
            EXPECT_FALSE(FileExists(package.target));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ArpKey(package.name + " 1.0")));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ArpKey(package.name + " 1.0")));
    }
}

// All strings of a multi-string value, joined by "|".
std::string MultiStringValue(HKEY root, const std::string& key, const std::string& value) {
    std::vector<char> data(64 * 1024);
    DWORD size = static_cast<DWORD>(data.size());
    if (RegGetValueA(root, key.c_str(), value.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, data.data(),
                     &size) != ERROR_SUCCESS)
        return {};
    std::string joined(data.data(), size);
    std::replace(joined.begin(), joined.end(), '\0', '|');
    return joined;
}

TEST(QuietInstall, FileHeldOpenIsReplacedAtTheNextRestart) {
    const std::string shared = WorkFolder() + "\\held-open-shared";
    const std::string target = shared + "\\held.txt";
    CreateDirectoryA(shared.c_str(), nullptr);
    WriteTextFile(target, "old");
    Package package("Held Open", "OVERWRITE:1\r\nproduct\\tool.txt<TO>" + target + "\r\n");
    // An earlier run in this prefix left this version registered: it would be refused.
    ForgetArpEntry("Held Open 1.0");
    // Open as a running program holds its file: no one may delete it.
    HANDLE open = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    RemoveFile(ReturnErrorFile());
    std::optional<DWORD> exit;
    {
        SetupRun run(package.folder, package.Arguments());
        ASSERT_TRUE(run.Started());
        exit = run.WaitForExit(60s);
    }
    CloseHandle(open);
    EXPECT_EQ(exit, ERROR_SUCCESS_REBOOT_REQUIRED);
    EXPECT_EQ(ReadTextFile(target), "old");
    const std::string pending =
        MultiStringValue(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                         "PendingFileRenameOperations");
    // The parked new file replaces the held one at the restart (paths may be in short form).
    char shortTarget[MAX_PATH] = {};
    GetShortPathNameA(target.c_str(), shortTarget, MAX_PATH);
    const std::string parked = package.target + "\\qvlprocren1.dat";
    char shortParked[MAX_PATH] = {};
    GetShortPathNameA(parked.c_str(), shortParked, MAX_PATH);
    EXPECT_NE(pending.find(std::string(shortParked) + "|!\\??\\" + shortTarget), std::string::npos)
        << pending;
    EXPECT_EQ(ReadTextFile(package.target + "\\qvlprocren1.dat"), "tool\r\n");
}

TEST(ClassicWindow, InstallNowInstallsIntoTheChosenFolder) {
    Package package("Classic Click", "");
    const std::string definition = *ReadTextFile(package.folder + "\\QVLset.dat");
    WriteTextFile(package.folder + "\\QVLset.dat",
                  definition + "<GUI>\r\nGUITYPE:CLASSIC\r\nSHOWWELCOME:0\r\n</GUI>\r\n");
    SetupRun run(package.folder, "\"" + package.folder + "\\QVLset.dat\"");
    ASSERT_TRUE(run.Started());
    HWND window = run.WaitForWindow({"", "Classic Click 1.0 Setup Program"});
    ASSERT_NE(window, nullptr);
    // The folder text box holds the proposal; the test's own folder replaces it.
    HWND folderBox = nullptr;
    for (HWND child : Children(window))
        if (ClassOf(child) == "Edit") folderBox = child;
    ASSERT_NE(folderBox, nullptr);
    SetWindowTextA(folderBox, package.target.c_str());
    ASSERT_TRUE(ClickButton(window, "Install Now!"));
    // The folder does not exist yet: the Create Folder question, answered Yes.
    ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";
    // The success window ends the run.
    HWND success = run.WaitForWindow({"InstSuccess", ""}, 60s);
    ASSERT_NE(success, nullptr);
    ASSERT_TRUE(ClickButton(success, "OK"));
    EXPECT_EQ(run.WaitForExit(60s), kInstalled);
    EXPECT_EQ(ReadTextFile(package.target + "\\tool.txt"), "tool\r\n");
    EXPECT_TRUE(FileExists(package.target + "\\QVLun.dat"));
    // Removed again, so that the machine is as it was for the other tests.
    EXPECT_EQ(RunQuietUninstall("Classic Click 1.0"), 0u);
}

bool ShowsText(HWND window, const std::string& text) {
    const std::vector<std::string> texts = ChildTexts(window);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The package's licence file: its first two bytes are a mark the windows leave out.
constexpr const char* kLicenceText = "Use this tool well and share it with care.";

// A package whose definition names a window style, optionally with a licence to accept.
Package StyledPackage(const std::string& name, const std::string& guiType, bool licence,
                      const std::string& extraInstallLines = "") {
    Package package(name, extraInstallLines);
    // An earlier run that stopped half-way left this version registered: it would be refused.
    ForgetArpEntry(name + " 1.0");
    std::string definition = *ReadTextFile(package.folder + "\\QVLset.dat");
    definition += "<GUI>\r\nGUITYPE:" + guiType + "\r\nSHOWWELCOME:0\r\n</GUI>\r\n";
    if (licence) {
        definition += "<DISCLAIMER>\r\nDEFAULT<USE>licence.txt\r\n</DISCLAIMER>\r\n";
        WriteTextFile(package.folder + "\\licence.txt", std::string("XY") + kLicenceText);
    }
    WriteTextFile(package.folder + "\\QVLset.dat", definition);
    return package;
}

// One case a style, so that the shards of the end-to-end program share the styles out.
class InstallerWindowStyle : public testing::TestWithParam<const char*> {};

TEST_P(InstallerWindowStyle, InstallsThroughItsButtonsAndTheQuietUninstallRemovesIt) {
    const char* guiType = GetParam();
    for (const bool licence : {false, true}) {
        const std::string name = std::string("Styled ") + guiType + (licence ? " Licensed" : "");
        SCOPED_TRACE(name);
        const bool classic = std::string(guiType) == "CLASSIC";
        Package package = StyledPackage(name, guiType, licence);
        SetupRun run(package.folder,
                     "\"" + package.folder + "\\QVLset.dat\" \"/DIR=" + package.target + "\"");
        ASSERT_TRUE(run.Started());
        HWND window = run.WaitForWindow({classic ? "Install" : "frmWizard1", ""});
        ASSERT_NE(window, nullptr);
        if (classic) {
            ASSERT_TRUE(ClickButton(window, "Install Now!"));
            if (licence) {
                // The disclaimer window, accepted with its install button.
                HWND disclaimer = run.WaitForWindow({"", name + " 1.0 Information"});
                ASSERT_NE(disclaimer, nullptr);
                EXPECT_TRUE(ShowsText(disclaimer, kLicenceText));
                ASSERT_TRUE(ClickButton(disclaimer, "Install " + name));
            }
        } else {
            // The folder page shows the administrator's folder.
            EXPECT_TRUE(ShowsText(window, package.target));
            ASSERT_TRUE(ClickButton(window, "Next"));
            if (licence) {
                // The agreement page: Next goes on only once the licence is accepted.
                const auto deadline = std::chrono::steady_clock::now() + 10s;
                while (!ShowsText(window, kLicenceText) &&
                       std::chrono::steady_clock::now() < deadline)
                    Sleep(50);
                ASSERT_TRUE(ShowsText(window, kLicenceText));
                ASSERT_TRUE(ClickButton(window, "Next"));
                Sleep(300);
                EXPECT_FALSE(run.WaitForWindow({"", "Create Folder?"}, 0ms))
                    << "installs without the licence accepted";
                ASSERT_TRUE(
                    ClickButton(window, "I have read this, understand it, and agree to it"));
                ASSERT_TRUE(ClickButton(window, "Next"));
            }
        }
        // The folder does not exist yet: the Create Folder question, answered Yes.
        ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";
        // The wizard ends from its finish page, the classic window from its success window.
        if (classic) {
            HWND success = run.WaitForWindow({"InstSuccess", ""}, 60s);
            ASSERT_NE(success, nullptr) << "no success window";
            ASSERT_TRUE(ClickButton(success, "OK"));
        } else {
            EXPECT_TRUE(ClickWhenShown(window, "OK", 60s)) << "no finish page";
        }
        EXPECT_EQ(run.WaitForExit(60s), kInstalled);

        EXPECT_EQ(ReadTextFile(package.target + "\\tool.txt"), "tool\r\n");
        EXPECT_TRUE(ReadTextFile(package.target + "\\tree\\data.bin") ==
                    ReadTextFile(package.product + "\\tree\\data.bin"));
        const std::string arp = ArpKey(name + " 1.0");
        const auto quiet = ValueText(HKEY_LOCAL_MACHINE, arp, "QuietUninstallString");
        ASSERT_TRUE(quiet) << "no Add/Remove Programs entry";
        EXPECT_EQ(RunAndWait(*quiet), 0u);
        EXPECT_TRUE(GoneWithin(package.target, kUninstallerGoneLimitMs));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, arp));
    }
}

INSTANTIATE_TEST_SUITE_P(EachStyle, InstallerWindowStyle,
                         testing::Values("CLASSIC", "WIZARD1", "WIZARD2", "WIZARD3", "WIZARD4",
                                         "WIZARD5", "WIZARD6"));

TEST(InstallerWindow, CancelWhileCopyingRollsTheInstallBack) {
    // The copy lets window events in between folders of its first wildcard item: with enough
    // files in each, it is still copying when the driver's Cancel arrives.
    Package package = StyledPackage("Cancelled Copy", "WIZARD1", false);
    for (int f = 0; f < 10; ++f) {
        const std::string bulk = package.product + "\\tree\\bulk" + std::to_string(f);
        CreateDirectoryA(bulk.c_str(), nullptr);
        for (int i = 0; i < 400; ++i)
            WriteTextFile(bulk + "\\file" + std::to_string(i) + ".txt", "x");
    }
    SetupRun run(package.folder,
                 "\"" + package.folder + "\\QVLset.dat\" \"/DIR=" + package.target + "\"");
    ASSERT_TRUE(run.Started());
    HWND wizard = run.WaitForWindow({"frmWizard1", ""});
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ClickButton(wizard, "Next"));
    ASSERT_TRUE(ConfirmNewFolder(run)) << "no Create Folder question";
    // Cancel is enabled once the install has begun and may still be stopped.
    ASSERT_TRUE(CancelOnTheProgressPage(run, wizard, 20s)) << "no Cancel on the progress page";
    // The install says it was cancelled; its notice is answered.
    HWND notice = run.WaitForWindow({"Notice1", ""}, 60s);
    ASSERT_NE(notice, nullptr);
    ClickButton(notice, "OK");
    EXPECT_TRUE(run.WaitForExit(60s));
    EXPECT_TRUE(GoneWithin(package.target, kUninstallerGoneLimitMs))
        << "left:" << FilesLeftIn(package.target);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ArpKey("Cancelled Copy 1.0")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ArpKey("Cancelled Copy 1.0")));
}

std::string QvlToolPath() {
    const std::string setup = SetupExePath();
    return setup.substr(0, setup.rfind('\\')) + "\\qvltool.exe";
}

TEST(SealedPackage, InstallsWhenWholeAndIsRefusedUntouchedWhenAFileIsCut) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a file cut short" : "whole");
        Package package(cut ? "Sealed Cut" : "Sealed Whole", "");
        ASSERT_EQ(RunAndWait("\"" + QvlToolPath() + "\" seal \"" + package.folder + "\""), 0u);
        ASSERT_TRUE(FileExists(package.folder + "\\QVLseal.dat"));
        const std::string data = package.product + "\\tree\\data.bin";
        if (cut) WriteTextFile(data, ReadTextFile(data)->substr(0, 1000));
        const std::vector<std::string> before = FilesBelow(package.folder);
        RemoveFile(ReturnErrorFile());
        std::optional<DWORD> exit;
        {
            SetupRun run(package.folder, package.Arguments());
            ASSERT_TRUE(run.Started());
            exit = run.WaitForExit(60s);
        }
        if (!cut) {
            EXPECT_EQ(exit, kInstalled);
            EXPECT_TRUE(ReadTextFile(package.target + "\\tree\\data.bin") == ReadTextFile(data));
            EXPECT_EQ(RunQuietUninstall("Sealed Whole 1.0"), 0u);
            continue;
        }
        EXPECT_EQ(exit, kNotInstalled);
        const std::string returned = ReadTextFile(ReturnErrorFile()).value_or("");
        EXPECT_EQ(returned.find("Setup Error! Did you extract your files?"), 0u) << returned;
        EXPECT_FALSE(FileExists(package.target));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ArpKey("Sealed Cut 1.0")));
        // The package folder holds what it held, and the failed run's log, which names the file.
        std::vector<std::string> after = FilesBelow(package.folder);
        std::erase(after, package.Log());
        EXPECT_EQ(after, before);
        const std::string log = ReadTextFile(package.folder + "\\" + package.Log()).value_or("");
        EXPECT_NE(log.find(" - Package seal: size changed: product\\tree\\data.bin (1000 bytes"),
                  std::string::npos)
            << log;
    }
}

} // namespace
} // namespace qvl::test
