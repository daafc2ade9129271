// setup.exe refusing a machine that misses a requirement, and accepting
// today's Windows for a package without limits.

#include <gtest/gtest.h>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// programInfo lines go after NAME and VERSION, and must end in CRLF, like prerequisites.
std::string Package(const std::string& programInfo, const std::string& prerequisites) {
    return "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n" + programInfo +
           "</PROGRAMINFO>\r\n<PREREQUISITES>\r\n" + prerequisites +
           "</PREREQUISITES>\r\n<INSTALL>\r\nreadme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n";
}

// Appended to TempFolder(), the folder where the return error file is looked for.
const char* const kReturnFile = "\\qvlreturnerror.dat";
// Only the start of the message is fixed; the machine's actual memory follows it.
const char* const kMemoryNotice =
    "Error: To install this program, your computer must have 4096GB of memory (RAM). Your "
    "computer only has ";

// rfind with position 0 can only match at the start, so this is a starts-with test.
bool HasTextStartingWith(HWND window, const std::string& prefix) {
    for (const std::string& text : ChildTexts(window))
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(Requirements, MoreMemoryThanTheMachineHasEndsWithItsMessage) {
    // 4096 GB is far more than any machine running these tests has, so the requirement always
    // fails.
    SetupRun run(MakePackage("ram", Package("", "RAM:4096G\r\n")));
    HWND notice = run.WaitForWindow({"Notice1", ""});
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(HasTextStartingWith(notice, kMemoryNotice));
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Requirements, VerySilentUpgradePackageWritesOneReturnLineAndNoWindow) {
    const std::string returnFile = TempFolder() + kReturnFile;
    RemoveFile(returnFile);
    SetupRun run(MakePackage("ramquiet", Package("TYPE:APPWITHUPGRADE\r\n", "RAM:4096G\r\n")),
                 "/VERYSILENT");
    const auto code = run.WaitForExit();
    EXPECT_TRUE(run.VisibleWindows().empty());
    EXPECT_EQ(code, 0u);
    const auto text = ReadTextFile(returnFile);
    ASSERT_TRUE(text.has_value());
    const std::string prefix = "Not enough memory (RAM). Your computer must have 4096GB of memory "
                               "(RAM). Your computer only has ";
    // The message must start with the fixed prefix; the machine's memory follows it.
    EXPECT_EQ(text->rfind(prefix, 0), 0u) << *text;
    // The only CRLF is at the very end, so the file holds one line.
    EXPECT_EQ(text->find("\r\n"), text->size() - 2) << "exactly one line";
    RemoveFile(returnFile);
}

// The Windows version Wine pretends to be, set the way winecfg sets it.
class WineVersion {
  public:
    // The key is created if absent. An earlier Version value is kept in old_ so the destructor can
    // put it back.
    explicit WineVersion(const char* version) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr);
        char old[64] = {};
        // One byte less than the zeroed buffer, so the text read always ends in a zero.
        DWORD size = sizeof old - 1;
        if (RegQueryValueExA(key_, "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                             &size) == ERROR_SUCCESS)
            old_ = old;
        // The size counts the terminating zero, as REG_SZ requires.
        RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>(strlen(version) + 1));
    }
    // Restores the earlier value, or deletes Version when there was none, so the pose lasts only
    // as long as this object.
    ~WineVersion() {
        if (old_)
            RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_->c_str()),
                           static_cast<DWORD>(old_->size() + 1));
        else
            RegDeleteValueA(key_, "Version");
        RegCloseKey(key_);
    }
    // Not copyable: two copies would both restore the value and close the same key.
    WineVersion(const WineVersion&) = delete;
    WineVersion& operator=(const WineVersion&) = delete;

  private:
    HKEY key_ = nullptr;
    std::optional<std::string> old_;
};

// The return-error file of a very silent run, or nothing when it wrote none.
// Only upgrade packages run very silently; others would show their notice and
// not end.
std::optional<std::string> VerySilentReturnText(const std::string& package) {
    const std::string returnFile = TempFolder() + kReturnFile;
    RemoveFile(returnFile);
    SetupRun run(package, "/VERYSILENT");
    // A plain package is not silent: it reaches its window unless a requirement refuses it.
    EXPECT_EQ(WaitForExitCancellingInstaller(run), 0u);
    const auto text = ReadTextFile(returnFile);
    RemoveFile(returnFile);
    return text;
}

TEST(Requirements, DefaultPackageIsNotRefusedOnWindows10Or7) {
    for (const char* version : {"win10", "win7"}) {
        // Scoped to one loop pass, so win10 is restored before win7 is set.
        WineVersion pose(version);
        // No return file means the package was not refused.
        EXPECT_EQ(VerySilentReturnText(MakePackage("today", Package("", ""))), std::nullopt)
            << version;
    }
}

TEST(Requirements, ExclusionListKeepsItsMeaningOnWindows7) {
    WineVersion pose("win7");
    // Under win7 this list must refuse the package with this exact one-line message.
    EXPECT_EQ(VerySilentReturnText(MakePackage(
                  "no2008", Package("TYPE:APPWITHUPGRADE\r\n", "NOINSTALLOS:XP,2008\r\n"))),
              "Your version of Windows is not supported.\r\n");
    // A 64-bit product on 64-bit Windows passes the ",ALL32BIT" it gets.
    EXPECT_EQ(VerySilentReturnText(
                  MakePackage("x64", Package("TYPE:APPWITHUPGRADE\r\nINSTALLAS64BIT:1\r\n", ""))),
              std::nullopt);
}

TEST(Requirements, AbsentDotNetOpensTheMissingComponentWindow) {
    SetupRun run(MakePackage("dotnet", Package("", "DOTNETVERSION:6.1\r\n")));
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), "Missing Requirement");
    EXPECT_NE(ChildWithText(window, "To install this program your computer must have the .NET "
                                    "Framework 6.1, which it does not currently have."),
              nullptr);
    EXPECT_NE(ChildWithText(window, "This installation program will end once the webpage opens."),
              nullptr);
    // Wine has no downloader beside setup: the web page is offered.
    HWND webPage = ChildWithText(window, "Go to download webpage");
    ASSERT_NE(webPage, nullptr);
    // The web page button must be visible, not just present.
    EXPECT_TRUE(IsWindowVisible(webPage));
    ASSERT_TRUE(ClickButton(window, "Cancel Install"));
    EXPECT_EQ(run.WaitForExit(), 0u);
}

// Esc is the window's Cancel: the program ends as after "Cancel Install".
TEST(Requirements, EscapeCancelsTheMissingComponentWindow) {
    SetupRun run(MakePackage("dotnetesc", Package("", "DOTNETVERSION:6.1\r\n")));
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    HWND focused = ChildWithText(window, "Go to download webpage");
    ASSERT_NE(focused, nullptr);
    // Key down and key up for Esc, posted to the focused child. The lParams carry repeat count 1
    // and scan code 1; the key-up one also sets the previous-state and transition bits.
    PostMessageA(focused, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(focused, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // Esc must end the run within 20 seconds.
    EXPECT_EQ(run.WaitForExit(20s), 0u);
}

TEST(Requirements, MissingComponentWindowSpeaksTheActiveLanguage) {
    // USELANGUAGE:GERMAN in <GUI> makes the missing requirement window use German texts.
    SetupRun run(MakePackage("dotnetde", "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n"
                                         "</PROGRAMINFO>\r\n<GUI>\r\nUSELANGUAGE:GERMAN\r\n"
                                         "</GUI>\r\n<PREREQUISITES>\r\nDOTNETVERSION:6.1\r\n"
                                         "</PREREQUISITES>\r\n<INSTALL>\r\nreadme.txt<TO>"
                                         "<PROGRAMFOLDER>\r\n</INSTALL>\r\n"));
    HWND window = run.WaitForWindow({"frmMissingRequirement1", ""});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), "Fehlende Voraussetzung");
    EXPECT_NE(ChildWithText(window, "Setup abbrechen"), nullptr);
    // Qualified so the test helper is called rather than the Win32 CloseWindow, which only
    // minimizes a window.
    qvl::test::CloseWindow(window);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

} // namespace
} // namespace qvl::test
