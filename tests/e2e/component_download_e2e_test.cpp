// "Download && Install" in the missing-component window: the downloader (a stand-in placed
// beside the package) runs while the window stays on screen; afterwards the requirement is
// checked again and the install goes on, or the program ends.

#include <gtest/gtest.h>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

const char* const kDotNet35Key = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5";
const char* const kDownloadLines =
    "On average, this component takes about 15 minutes to download and install.";

bool DotNet35KeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDotNet35Key, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The evidence of .NET 3.5 that the stand-in may write is gone again after each test.
class ComponentDownload : public ::testing::Test {
  protected:
    void SetUp() override {
        if (DotNet35KeyExists()) GTEST_SKIP() << "this prefix has the .NET Framework 3.5";
        RemoveFile(RunFile());
        RemoveFile(GoFile());
    }
    void TearDown() override {
        // A stand-in left waiting would keep its file, and the next run would find no downloader.
        if (FileExists(RunFile()) && !answered_) Answer("fail");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDotNet35Key);
        RemoveFile(RunFile());
    }

    // Lets the waiting stand-in end, as "install" or "fail"; it has once it took the answer.
    void Answer(const char* answer) {
        answered_ = true;
        WriteTextFileWhole(GoFile(), answer);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (FileExists(GoFile()) && std::chrono::steady_clock::now() < deadline)
            Sleep(50);
        EXPECT_FALSE(FileExists(GoFile())) << "the stand-in took no answer";
    }

    static std::string RunFile() { return TempFolder() + "\\QVLIU-run.txt"; }
    static std::string GoFile() { return TempFolder() + "\\QVLIU-go.txt"; }

    // A package that needs exactly the .NET Framework 3.5 (the one 64-bit Windows may fetch by
    // itself) and lets it be fetched, with setup.exe and the stand-in as its downloader.
    static std::string Package(const std::string& name) {
        const std::string folder = MakePackage(
            name, "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n"
                  "<PREREQUISITES>\r\nDOTNETVERSION:3.5\r\nDOTNETEXACTMATCH:1\r\n"
                  "DOTNETDOWNLOAD:3\r\n</PREREQUISITES>\r\n<INSTALL>\r\nreadme.txt<TO>"
                  "<PROGRAMFOLDER>\r\n</INSTALL>\r\n");
        WriteTextFile(folder + "\\readme.txt", "read me\r\n");
        // The downloader is taken from setup.exe's own folder.
        EXPECT_TRUE(CopyFileA(SetupExePath().c_str(), (folder + "\\setup.exe").c_str(), FALSE));
        EXPECT_TRUE(CopyFileA(BinFile("downloader_stand_in.exe").c_str(),
                              (folder + "\\QVLInternetUpdater.exe").c_str(), FALSE));
        return folder;
    }

    // Presses "Download && Install" and waits until the downloader runs; its command line.
    static std::optional<std::string> StartDownload(HWND window) {
        if (!ClickButton(window, "Download && Install")) {
            for (const std::string& text : ChildTexts(window))
                ADD_FAILURE() << "no download offered; the window shows: " << text;
            return std::nullopt;
        }
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto line = ReadTextFile(RunFile())) return line;
            Sleep(100);
        }
        return std::nullopt;
    }

    bool answered_ = false;
};

TEST_F(ComponentDownload, WindowStaysWhileTheDownloaderRunsThenTheInstallGoesOn) {
    const std::string package = Package("download");
    SetupRun run(package, "", package + "\\setup.exe");
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    const auto commandLine = StartDownload(window);
    ASSERT_TRUE(commandLine.has_value());
    const std::string switches = " /URL:http://www.example.com/reqlinks2.dat /DL:DOTNET35";
    ASSERT_GE(commandLine->size(), switches.size());
    EXPECT_EQ(commandLine->substr(commandLine->size() - switches.size()), switches);
    EXPECT_NE(commandLine->find("\\QVLIU.exe"), std::string::npos) << *commandLine;

    // While it runs: the window with its texts, without its buttons.
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(ChildWithText(window, kDownloadLines), nullptr);
    for (const char* button : {"Download && Install", "Cancel Install"}) {
        HWND child = ChildWithText(window, button);
        ASSERT_NE(child, nullptr) << button;
        EXPECT_FALSE(IsWindowVisible(child)) << button;
    }
    PauseForScreenshot();

    Answer("install");
    HWND notice = run.WaitForWindow({"Notice1", ""});
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(ChildWithText(notice, "Required component download and installation was "
                                    "SUCCESSFUL!  Click 'OK' to start program installation."),
              nullptr);
    EXPECT_TRUE(IsWindowVisible(window)) << "the window closes after the notice";
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntilGone(window));
    EXPECT_TRUE(CancelInstallerWindow(run)) << "the install goes on";
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST_F(ComponentDownload, StillMissingAfterTheDownloaderEndsWithItsNotice) {
    const std::string package = Package("downloadfails");
    SetupRun run(package, "", package + "\\setup.exe");
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(StartDownload(window).has_value());
    Answer("fail");
    HWND notice = run.WaitForWindow({"Notice1", ""});
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(ChildWithText(
                  notice, "ERROR: For some reason, the download and installation did not "
                          "succeed or there is some other problem.  Please download and install "
                          "the component manually from the Internet.  Installation will now end."),
              nullptr);
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_FALSE(DotNet35KeyExists());
}

// Closing the window from its close box while the downloader runs ends the program at once;
// the downloader goes on by itself.
TEST_F(ComponentDownload, ClosingTheWindowWhileWaitingEndsTheProgram) {
    const std::string package = Package("downloadclosed");
    SetupRun run(package, "", package + "\\setup.exe");
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(StartDownload(window).has_value());
    qvl::test::CloseWindow(window);
    EXPECT_EQ(run.WaitForExit(20s), 0u);
}

} // namespace
} // namespace qvl::test
