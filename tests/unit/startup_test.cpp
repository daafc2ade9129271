// Command line, application title, window decision and return files.

#include <gtest/gtest.h>

#include "setup/base/app_title.h"
#include "setup/base/command_line.h"
#include "setup/base/return_files.h"
#include "setup/ui/window_decision.h"

namespace qvl {
namespace {

// The definition path is recognised as a leading token ending in QVLset.dat, in any letter case
// and with blanks around it. That token is taken out of the arguments, and its folder becomes
// sourceFolder while the given own folder moves to exeFolder. With no such token, sourceFolder is
// the own folder and exeFolder stays empty. Only the single separator before the file name is
// dropped: "D:\\Pkg\\\\QVLset.dat" gives "D:\\Pkg\\".
TEST(ParseCommandLine, DefinitionPathNamesTheSourceFolder) {
    // Each row holds a raw command line and the expected remaining arguments, source folder and
    // exe folder.
    struct Case {
        const char* raw;
        const char* args;
        const char* source;
        const char* exe;
    } cases[] = {
        {"/SILENT", "/SILENT", "C:\\Own", ""},
        {"", "", "C:\\Own", ""},
        {"D:\\Pkg\\QVLset.dat /SILENT", "/SILENT", "D:\\Pkg", "C:\\Own"},
        {"  D:\\Pkg\\qvlset.DAT   ", "", "D:\\Pkg", "C:\\Own"},
        {"\\\\server\\share\\QVLSET.DAT /VERYSILENT /BS", "/VERYSILENT /BS", "\\\\server\\share",
         "C:\\Own"},
        // Only one trailing backslash goes.
        {"D:\\Pkg\\\\QVLset.dat", "", "D:\\Pkg\\", "C:\\Own"},
        // A quoted path (it has a blank) leaves no quote behind.
        {"\"D:\\My Pkg\\QVLset.dat\" /QUIET", "/QUIET", "D:\\My Pkg", "C:\\Own"},
    };
    for (const Case& c : cases) {
        // "C:\\Own" plays the folder of the running program in every row; streaming c.raw names
        // the failing row in the message.
        const CommandLine parsed = ParseCommandLine(c.raw, "C:\\Own");
        EXPECT_EQ(parsed.commandArgs, c.args) << c.raw;
        EXPECT_EQ(parsed.sourceFolder, c.source) << c.raw;
        EXPECT_EQ(parsed.exeFolder, c.exe) << c.raw;
    }
}

// /DIR= is cut out whole, with its quoted or bare value, before any switch is looked for. A
// /SILENT inside a folder name is therefore never seen as a switch.
TEST(ParseCommandLine, DirSwitchIsTakenOutBeforeSwitchesAreSearched) {
    struct Case {
        const char* raw;
        const char* args;
        const char* folder;
    };
    // A quoted value keeps its blanks and any switch-like text. A value whose quote never closes
    // runs to the end of the line. The switch name matches in any case ("/dir="). A switch quoted
    // as a whole ("\"/DIR=...\"") leaves the blanks on both sides, hence the two blanks in "/QUIET
    // /X".
    for (const Case& c : {
             Case{"/QUIET /DIR=C:\\Apps\\Tool", "/QUIET", "C:\\Apps\\Tool"},
             Case{"/dir=\"C:\\My /SILENT Apps\" /QUIET", "/QUIET", "C:\\My /SILENT Apps"},
             Case{"D:\\Pkg\\QVLset.dat /DIR=\"E:\\X Y\"", "", "E:\\X Y"},
             Case{"/QUIET /DIR=\"C:\\Unclosed", "/QUIET", "C:\\Unclosed"},
             Case{"/QUIET \"/DIR=C:\\Hello /SILENT\" /X", "/QUIET  /X", "C:\\Hello /SILENT"},
             Case{"/QUIET", "/QUIET", ""},
         }) {
        const CommandLine parsed = ParseCommandLine(c.raw, "C:\\Own");
        EXPECT_EQ(parsed.commandArgs, c.args) << c.raw;
        EXPECT_EQ(parsed.dirSwitchFolder, c.folder) << c.raw;
        // This proves the /SILENT that was inside a folder value is gone from the arguments that
        // later switch checks search.
        EXPECT_FALSE(HasSwitch(parsed.commandArgs, "/SILENT")) << c.raw;
    }
}

// /PACKAGE= is removed by the same rules, and its quoted value may itself contain "/DIR=" without
// that being taken as a folder switch. A package path never changes sourceFolder, which stays the
// own folder.
TEST(ParseCommandLine, PackageSwitchIsTakenOutLikeTheDirSwitch) {
    struct Case {
        const char* raw;
        const char* args;
        const char* package;
        const char* folder;
    };
    for (const Case& c : {
             Case{"/BS /QUIET \"/PACKAGE=C:\\Down Loads\\Tool /SILENT.exe\"", "/BS /QUIET",
                  "C:\\Down Loads\\Tool /SILENT.exe", ""},
             Case{"/package=D:\\p.exe /QUIET", "/QUIET", "D:\\p.exe", ""},
             Case{"\"/PACKAGE=D:\\p /DIR=x.exe\" /DIR=\"E:\\X Y\" /BS", "/BS", "D:\\p /DIR=x.exe",
                  "E:\\X Y"},
             Case{"/DIR=E:\\App /PACKAGE=\"D:\\A B\\p.exe\"", "", "D:\\A B\\p.exe", "E:\\App"},
             Case{"/QUIET", "/QUIET", "", ""},
         }) {
        const CommandLine parsed = ParseCommandLine(c.raw, "C:\\Own");
        EXPECT_EQ(parsed.commandArgs, c.args) << c.raw;
        EXPECT_EQ(parsed.packagePath, c.package) << c.raw;
        EXPECT_EQ(parsed.dirSwitchFolder, c.folder) << c.raw;
        EXPECT_EQ(parsed.sourceFolder, "C:\\Own") << c.raw;
        EXPECT_FALSE(HasSwitch(parsed.commandArgs, "/SILENT")) << c.raw;
    }
}

// HasSwitch matches a switch anywhere in the text and in any case, but the whole switch must be
// present: "/SILEN" does not match "/SILENT". Diagnostic mode needs the arguments to be exactly
// /DIAG in any case, so any other switch or even a blank before or after turns it off.
TEST(ParseCommandLine, SwitchesAnywhereButDiagnosticAlone) {
    EXPECT_TRUE(HasSwitch("x /silent y", "/SILENT"));
    EXPECT_FALSE(HasSwitch("/SILEN", "/SILENT"));
    EXPECT_TRUE(IsDiagnosticMode("/diag"));
    EXPECT_FALSE(IsDiagnosticMode("/DIAG /SILENT"));
    EXPECT_FALSE(IsDiagnosticMode("/DIAG /BS"));
    EXPECT_FALSE(IsDiagnosticMode(" /DIAG"));
    EXPECT_FALSE(IsDiagnosticMode("/DIAG "));
}

// An empty or all-blank title and "My qvl Setup program" give no title. Any other title of up to
// 39 characters comes back unchanged, and one of 40 or more is replaced by "Setup".
TEST(ChooseApplicationTitle, KeepsOwnNameAndShortensLongOnes) {
    EXPECT_EQ(ChooseApplicationTitle(""), std::nullopt);
    EXPECT_EQ(ChooseApplicationTitle("   "), std::nullopt);
    EXPECT_EQ(ChooseApplicationTitle("My qvl Setup program"), std::nullopt);
    EXPECT_EQ(ChooseApplicationTitle("Acme Installer"), "Acme Installer");
    EXPECT_EQ(ChooseApplicationTitle(std::string(39, 'a')), std::string(39, 'a'));
    EXPECT_EQ(ChooseApplicationTitle(std::string(40, 'a')), "Setup");
}

// One row of the window decision: installType before and after, declaredType, silence, arguments,
// interface name, variant, what the previous-install lookup answers, and the expected choice.
struct DecisionCase {
    const char* name;
    const char* installType;
    const char* declaredType;
    SilentLevel silent;
    const char* args;
    const char* gui;
    DecisionVariant variant;
    bool previousFound;
    WindowChoice expected;
    const char* typeAfter;
};

TEST(DecideWindow, FollowsTypeSilenceAndInterface) {
    using enum WindowChoice;
    // The one-letter aliases keep each table row within a line or two.
    constexpr auto I = SilentLevel::Interactive, S = SilentLevel::Silent,
                   V = SilentLevel::VerySilent;
    constexpr auto D = DecisionVariant::Direct, A = DecisionVariant::AfterSplash;
    // In these rows, a previous install that is found turns an upgradeable or upgrade-only
    // installType into "Patch". When none is found, ApplicationWithUpgradeSupport falls back to
    // "Application", while UpgradeOnly keeps its type and ends in NoPreviousInstall. An unknown
    // interface name ends with End, and so does a silent upgrade after the splash.
    const DecisionCase cases[] = {
        {"patch shows its window", "Patch", "Patch", I, "", "WIZARD1", D, false, PatchWindow,
         "Patch"},
        {"silent patch", "Patch", "Patch", S, "", "WIZARD1", D, false, SilentPatch, "Patch"},
        {"upgrade found", "ApplicationWithUpgradeSupport", "ApplicationWithUpgradeSupport", I, "",
         "WIZARD2", D, true, Wizard, "Patch"},
        {"upgrade not found installs", "ApplicationWithUpgradeSupport",
         "ApplicationWithUpgradeSupport", I, "", "CLASSIC", D, false, Classic, "Application"},
        {"silent upgrade without previous ends", "ApplicationWithUpgradeSupport",
         "ApplicationWithUpgradeSupport", S, "/SILENT", "WIZARD1", D, false, End, "Application"},
        {"silent upgrade found", "ApplicationWithUpgradeSupport", "ApplicationWithUpgradeSupport",
         V, "/VERYSILENT", "WIZARD1", D, true, SilentUpgrade, "Patch"},
        {"upgrade only found", "UpgradeOnly", "UpgradeOnly", S, "", "WIZARD1", D, true,
         SilentUpgradeOnly, "Patch"},
        {"upgrade only missing", "UpgradeOnly", "UpgradeOnly", V, "", "WIZARD1", D, false,
         NoPreviousInstall, "UpgradeOnly"},
        {"diagnostic", "Application", "Application", I, "/diag", "WIZARD1", D, false, Diagnostic,
         "Application"},
        {"diagnostic needs the whole text", "Application", "Application", I, "/DIAG /X", "WIZARD1",
         D, false, Wizard, "Application"},
        {"wizard 3", "Application", "Application", I, "", "WIZARD3", A, false, Wizard,
         "Application"},
        {"unknown interface shows nothing", "Application", "Application", I, "", "FANCY", D, false,
         End, "Application"},
        {"after the splash no silent driver", "ApplicationWithUpgradeSupport",
         "ApplicationWithUpgradeSupport", S, "", "WIZARD1", A, true, End, "Patch"},
        {"quiet plain install", "Application", "Application", V, "/QUIET", "WIZARD1", D, false,
         QuietInstall, "Application"},
        {"quiet first install of an upgradeable", "ApplicationWithUpgradeSupport",
         "ApplicationWithUpgradeSupport", V, "/QUIET", "CLASSIC", D, false, QuietInstall,
         "Application"},
        {"quiet upgrade found", "ApplicationWithUpgradeSupport", "ApplicationWithUpgradeSupport", V,
         "/QUIET", "WIZARD1", D, true, SilentUpgrade, "Patch"},
        {"quiet upgrade only missing", "UpgradeOnly", "UpgradeOnly", V, "/QUIET", "WIZARD1", D,
         false, NoPreviousInstall, "UpgradeOnly"},
    };
    for (const DecisionCase& c : cases) {
        RunState state;
        state.installType = c.installType;
        state.declaredType = c.declaredType;
        state.silentLevel = c.silent;
        state.commandArgs = c.args;
        // quiet is derived from the arguments here, as the caller is expected to do before the
        // decision runs.
        state.quiet = HasSwitch(c.args, "/QUIET");
        int lookups = 0;
        WindowDecisionInput input{c.variant, c.gui, [&] {
                                      ++lookups;
                                      return c.previousFound;
                                  }};
        // DecideWindow both returns the choice and rewrites state.installType, which is why the
        // type after the call is checked too.
        EXPECT_EQ(DecideWindow(state, input), c.expected) << c.name;
        EXPECT_EQ(state.installType, c.typeAfter) << c.name;
        const bool looksUp = std::string(c.installType) == "ApplicationWithUpgradeSupport" ||
                             std::string(c.installType) == "UpgradeOnly";
        EXPECT_EQ(lookups, looksUp ? 1 : 0) << c.name;
    }
}

// Start-up ends the program itself on no choice: it returns what is to be done, and only an
// upgrade without anything to upgrade has something to say.
TEST(StartupOutcome, EveryChoiceEndsAndOnlyAMissingUpgradeReports) {
    using enum WindowChoice;
    // Every choice except NoPreviousInstall must end the program with no reports and no fatal
    // report.
    for (WindowChoice choice : {PatchWindow, SilentPatch, SilentUpgrade, SilentUpgradeOnly,
                                Diagnostic, Wizard, Classic, End}) {
        const Outcome outcome = StartupOutcome(choice);
        EXPECT_TRUE(outcome.EndsProgram()) << int(choice);
        EXPECT_TRUE(outcome.reports.empty()) << int(choice);
        EXPECT_FALSE(outcome.fatal.has_value()) << int(choice);
    }
    // NoPreviousInstall is the only choice carrying a fatal report; it must still end the program.
    const Outcome missing = StartupOutcome(NoPreviousInstall);
    ASSERT_TRUE(missing.fatal.has_value());
    EXPECT_TRUE(missing.EndsProgram());
    // The expected report is message 52 plus the text written back to a silent caller. The
    // comparison covers the whole report, so any other field set on it would fail the test.
    Report expected = Report::Message(52);
    expected.silentReturnText =
        "No previous installation could be found to upgrade.  This installation is an upgrade "
        "for prior versions.  One of these prior versions could not be found on your computer "
        "and so thus there is nothing to upgrade.";
    EXPECT_EQ(*missing.fatal, expected);
}

// The arguments are installType, declaredType and the restart flag. A patch writes "PATCH", a
// patch made from an UpgradeOnly definition writes "UPGRADE", and a plain application writes only
// the restart digit. Each line ends in CRLF.
TEST(ReturnFiles, UpgradeReturnNamesTheKindThenTheRestart) {
    EXPECT_EQ(UpgradeReturnText("Patch", "Patch", false), "PATCH\r\n0\r\n");
    EXPECT_EQ(UpgradeReturnText("Patch", "UpgradeOnly", true), "UPGRADE\r\n1\r\n");
    EXPECT_EQ(UpgradeReturnText("Application", "Application", true), "1\r\n");
    // The error text is the reason followed by one CRLF.
    EXPECT_EQ(ReturnErrorText("Reason."), "Reason.\r\n");
}

// At the end of a run with an empty uninstaller name, the list has four fixed files with
// QVLTICA5.GIF first and no empty entry. Mid-run, QVLTICA5.GIF is left out and the uninstaller's
// name is added last.
TEST(ReturnFiles, TempSupportFilesNeverIncludeAnEmptyName) {
    const auto atEnd = TempSupportFiles("", true);
    EXPECT_EQ(atEnd, (std::vector<std::string>{"QVLTICA5.GIF", "QVLAnimSupport.exe", "QVLIU.EXE",
                                               "QVLTEMP.GIF"}));
    const auto midRun = TempSupportFiles("Uninstall-Tool.exe", false);
    EXPECT_EQ(midRun, (std::vector<std::string>{"QVLAnimSupport.exe", "QVLIU.EXE", "QVLTEMP.GIF",
                                                "Uninstall-Tool.exe"}));
}

} // namespace
} // namespace qvl
