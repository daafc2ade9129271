// setup.exe from the outside: its first windows, its refusals of bad
// definition files, and its exit code, which is 0 in every case.

#include <gtest/gtest.h>

#include "driver/setup_driver.h"

namespace qvl::test {
namespace {

// Builds a minimal definition in CRLF lines: PROGRAMINFO with NAME and VERSION, then GUI,
// PREREQUISITES and one INSTALL line. Each extra argument is pasted verbatim inside its section,
// so callers must end their own statements with "\r\n".
std::string Definition(const std::string& programInfoExtra, const std::string& guiExtra = "",
                       const std::string& prerequisites = "") {
    return "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n" + programInfoExtra +
           "</PROGRAMINFO>\r\n<GUI>\r\n" + guiExtra + "</GUI>\r\n<PREREQUISITES>\r\n" +
           prerequisites +
           "</PREREQUISITES>\r\n<INSTALL>\r\nreadme.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n";
}

// Expected for both a package without any definition file and the "too long" case below.
const char* const kMessage34 =
    "Setup Error! Did you extract your files?  This setup program could not access one or more "
    "of the files it needed.  If you received this program as a .ZIP file, make sure you "
    "EXTRACT all of the files to the same folder before running Setup.";

// Waits for the notice, checks its text, and closes it with OK.
void ExpectNoticeAndConfirm(const SetupRun& run, const std::string& text) {
    // The pair names the notice by "Notice1" and leaves its second field empty, so the caption is
    // checked separately below.
    HWND notice = run.WaitForWindow({"Notice1", ""});
    // An ASSERT failing here returns only from this helper, so the calling test still goes on to
    // WaitForExit.
    ASSERT_NE(notice, nullptr) << "no notice appeared";
    EXPECT_EQ(WindowText(notice), "Notice");
    const auto texts = ChildTexts(notice);
    // Requires one child whose text equals the whole message exactly, line breaks included.
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "notice text missing";
    ASSERT_TRUE(ClickButton(notice, "OK"));
    EXPECT_TRUE(WaitUntilGone(notice));
}

TEST(Startup, MissingDefinitionFileShowsMessage34) {
    // std::nullopt builds the package with no definition file at all.
    SetupRun run(MakePackage("nofile", std::nullopt));
    ASSERT_TRUE(run.Started());
    ExpectNoticeAndConfirm(run, kMessage34);
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Startup, UnreadableDefinitionsEndWithTheirNotices) {
    std::string lines;
    // 8001 lines of "REM\r\n" make the definition too long, which ends with the same notice as a
    // missing file.
    for (int i = 0; i < 8001; ++i)
        lines += "REM\r\n";
    struct Case {
        const char* name;
        std::string definition;
        std::string notice;
    } cases[] = {
        {"too long", lines, kMessage34},
        {"empty", "",
         "Setup Error: The Setup definition file is missing the <PROGRAMINFO> and/or <INSTALL> "
         "sections.  Setup aborted."},
        {"no install section", "<PROGRAMINFO>\r\nNAME:X\r\n</PROGRAMINFO>\r\n",
         "Setup Error: The Setup definition file is missing the <PROGRAMINFO> and/or <INSTALL> "
         "sections.  Setup aborted."},
        {"unreadable number", Definition("UNINSTALLSUPPORT:99999\r\n"),
         "Setup Error: The Setup definition file is missing some of the values it needs. Setup "
         "aborted."},
    };
    // Each case starts its own setup run, and SCOPED_TRACE tags any failure with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun run(MakePackage("bad", c.definition));
        ExpectNoticeAndConfirm(run, c.notice);
        EXPECT_EQ(run.WaitForExit(), 0u);
    }
}

TEST(Startup, BadDiskSpaceValueShowsErrorBox) {
    SetupRun run(MakePackage("hd", Definition("", "", "HD:500\r\n")));
    // Found by its second field "Error", unlike the notices found by "Notice1". After OK the test
    // waits for exit rather than for the box to close.
    HWND box = run.WaitForWindow({"", "Error"});
    ASSERT_NE(box, nullptr);
    const auto texts = ChildTexts(box);
    const std::string expected = "HD: setting must specify B,K,M, or G (for bytes, kilobytes, "
                                 "megabytes, gigabytes) after number";
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end());
    ASSERT_TRUE(ClickButton(box, "OK"));
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Startup, SplashGreetsWithProductNameThenHandsOver) {
    SetupRun run(MakePackage("splash", Definition("", "SHOWWELCOME:1\r\nWELCOMEVERSION:1\r\n")));
    // SHOWWELCOME:1 in the GUI section leads to this window. Its second line joins NAME and
    // VERSION from Definition as "Sample Tool" + " " + "1.0".
    HWND splash = run.WaitForWindow({"FadeWelcome", ""});
    ASSERT_NE(splash, nullptr);
    const auto texts = ChildTexts(splash);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Welcome to"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sample Tool 1.0"), texts.end());
    // The splash hands over to the wizard; its Cancel ends the run before anything is installed.
    EXPECT_TRUE(CancelInstallerWindow(run));
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Startup, VerySilentFailureWritesOneEnglishLineAndNoWindow) {
    const std::string returnFile = TempFolder() + "\\qvlreturnerror.dat";
    // Removed first so a file left by an earlier run cannot satisfy the check at the end.
    RemoveFile(returnFile);
    SetupRun run(MakePackage("upgradeonly", Definition("TYPE:UPGRADEONLY\r\nUPGRADETHIS:Never "
                                                       "Installed Product 0.1\r\n")),
                 "/VERYSILENT");
    // Gathers every window shown until setup exits. Under /VERYSILENT the list must be empty, and
    // a failure names the first window.
    const std::vector<std::string> shown = run.WindowsShownUntilExit();
    EXPECT_TRUE(shown.empty()) << "first window shown: " << (shown.empty() ? "" : shown.front());
    // Setup has already exited here, so a zero wait only reads its exit code.
    EXPECT_EQ(run.WaitForExit(0s), 0u);
    // The silent failure writes one CRLF-ended line without the "Error: " prefix that the
    // interactive notice below carries.
    EXPECT_EQ(ReadTextFile(returnFile),
              "No previous installation could be found to upgrade.  This installation is an "
              "upgrade for prior versions.  One of these prior versions could not be found on "
              "your computer and so thus there is nothing to upgrade.\r\n");
    RemoveFile(returnFile);
}

TEST(Startup, UpgradeOnlyWithoutPreviousShowsMessage52Interactively) {
    SetupRun run(MakePackage("upgradeonly", Definition("TYPE:UPGRADEONLY\r\n")));
    ExpectNoticeAndConfirm(
        run, "Error: No previous installation could be found to upgrade.  This installation is "
             "an upgrade for prior versions.  One of these prior versions could not be found on "
             "your computer and so thus there is nothing to upgrade.");
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Startup, StartupMessageAndUninstallerWarningLetTheRunContinue) {
    // The MSGONSTARTUP block is appended after every section. Its lines up to /ENDMSGONSTARTUP
    // make up the first notice, joined by CRLF with the last break dropped.
    SetupRun run(MakePackage("warnings", Definition("UNINSTALLSUPPORT:0\r\n", "") +
                                             "MSGONSTARTUP:Read this first.\r\nSecond line.\r\n"
                                             "/ENDMSGONSTARTUP\r\n"));
    ExpectNoticeAndConfirm(run, "Read this first.\r\nSecond line.");
    // UNINSTALLSUPPORT:0 brings this warning, which comes only after the startup message is
    // confirmed.
    ExpectNoticeAndConfirm(run, "WARNING: No uninstall program was detected in this setup "
                                "package.  This means that you will be unable to uninstall this "
                                "program if you choose to install it.");
    EXPECT_TRUE(CancelInstallerWindow(run));
    EXPECT_EQ(run.WaitForExit(), 0u);
}

TEST(Startup, CommandLineDefinitionPathIsFoundFromAnotherFolder) {
    const std::string package = MakePackage("cmdline", std::string("<PROGRAMINFO>\r\n"));
    // Runs from WorkFolder with the definition's path as the argument. The file holds only
    // "<PROGRAMINFO>", so the section notice shows it was found and read through that path.
    SetupRun run(WorkFolder(), package + "\\QVLset.dat");
    ExpectNoticeAndConfirm(run,
                           "Setup Error: The Setup definition file is missing the <PROGRAMINFO> "
                           "and/or <INSTALL> sections.  Setup aborted.");
    EXPECT_EQ(run.WaitForExit(), 0u);
}

} // namespace
} // namespace qvl::test
