/*
 * Tests the two-pass settings parser. Each fixture test builds a definition text with a
 * PROGRAMINFO block, a fixed INSTALL block and optional trailing sections, locates the sections,
 * runs ParseSettings for pass 0, pass 1 or both, and then checks the SetupSettings and RunState
 * left behind. The fixture's settings and run objects outlive each Parse call within a test. Run
 * copies the run fields the pass returns back into run, and that copy is the only way run-state
 * assertions see a pass's decisions. Other tests cover the item reader hook, file-name stripping
 * and the product folder name.
 */
#include <gtest/gtest.h>

#include "setup/base/command_line.h"

#include <sstream>
#include <string>
#include <vector>

#include "setup/definition/sections.h"
#include "setup/definition/settings.h"
#include "setup/engine/install_log.h"

namespace qvl {
namespace {

// Splits on '\n' with getline, so a trailing newline adds no empty entry and a '\r' stays part of
// its line; the result is wrapped in DefinitionLines.
DefinitionLines LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return DefinitionLines(lines);
}

// Load replaces lines and sections on every call, but settings and run carry over between calls in
// one test, so assertions after a second Parse rely on the parser resetting its own defaults per
// pass.
class ParseSettingsTest : public ::testing::Test {
  protected:
    // `programInfo` goes inside <PROGRAMINFO>; `rest` follows the sections.
    SettingsOutcome Parse(int16_t pass, const std::string& programInfo,
                          const std::string& rest = {}) {
        // Reloads the text each time, so one test can parse several definitions in a row.
        Load(programInfo, rest);
        return Run(pass);
    }
    void Load(const std::string& programInfo, const std::string& rest = {}) {
        // The INSTALL block always holds one entry, and rest goes after it. For example,
        // Load("NAME:T") yields the lines <PROGRAMINFO>, NAME:T, </PROGRAMINFO>, <INSTALL>,
        // a.exe<TO><PROGRAMFOLDER>, </INSTALL>.
        lines = LinesOf("<PROGRAMINFO>\n" + programInfo +
                        "\n</PROGRAMINFO>\n<INSTALL>\n"
                        "a.exe<TO><PROGRAMFOLDER>\n</INSTALL>\n" +
                        rest);
        const SectionsResult located = LocateSections(lines);
        // gtest's ASSERT macros need a void function, which is why Load returns nothing; a failure
        // here returns from Load and marks the test failed.
        ASSERT_FALSE(located.fatal);
        sections = located.ranges;
    }
    SettingsOutcome Run(int16_t pass, ItemSectionReader* reader = nullptr) {
        // The source folder "C:\Source" is what WizardImagesAreMadeAbsolute expects image paths
        // joined to; reader stays nullptr unless a test passes its own.
        SettingsContext context{run, "C:\\Source", reader};
        SettingsOutcome result = ParseSettings(pass, lines, sections, settings, context);
        // ParseSettings hands its decided run fields back in the outcome rather than writing them
        // into run, so without this copy later checks of run would see stale values.
        result.run.StoreIn(run);
        return result;
    }
    SettingsOutcome BothPasses(const std::string& programInfo, const std::string& rest = {}) {
        Load(programInfo, rest);
        SettingsOutcome first = Run(0);
        // A fatal pass 0 is returned as is, so pass 1 never runs on a definition that pass 0
        // rejected.
        if (first.fatal) return first;
        return Run(1);
    }

    DefinitionLines lines;
    SectionRanges sections;
    SetupSettings settings;
    RunState run;
};

// The report tests expect for conversion failures, an overlong upgrade list, and item reader
// failures that bring no report of their own.
const Report kGeneric = Report::Notice(kGenericDefinitionErrorText);

TEST_F(ParseSettingsTest, AMinimalPackageGetsTheDefaults) {
    // Only NAME is given, so every other value below is a parser default after both passes.
    const SettingsOutcome outcome = BothPasses("NAME:Tool");
    EXPECT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.reports.empty());
    EXPECT_EQ(settings.name, "Tool");
    EXPECT_EQ(settings.version, "");
    // Pass 1 builds this from the name as "Uninstall-" + name + ".exe"; pass 0 leaves it empty
    // (see EachPassReadsItsOwnParts).
    EXPECT_EQ(settings.uninstallerName, "Uninstall-Tool.exe");
    EXPECT_EQ(settings.guiType, "WIZARD1");
    EXPECT_EQ(settings.uninstallSupport, 1);
    EXPECT_EQ(settings.upgradeFolderMode, 1);
    EXPECT_EQ(settings.hiResolutionScale, 1);
    EXPECT_EQ(settings.dotNetDownload, "1");
    EXPECT_EQ(settings.disclaimerType, -1);
    EXPECT_TRUE(settings.programsCheckVisible && settings.desktopCheckVisible);
    // The start-menu box defaults to hidden while its value defaults to checked.
    EXPECT_FALSE(settings.startMenuCheckVisible);
    EXPECT_TRUE(settings.programsCheckValue && settings.desktopCheckValue &&
                settings.startMenuCheckValue);
    EXPECT_TRUE(settings.showSuccessful && settings.showProgressBar && settings.forceShellUpdate);
    EXPECT_TRUE(settings.openProgramChecked && settings.openReadmeChecked);
    EXPECT_EQ(run.installType, kTypeApplication);
    EXPECT_EQ(run.declaredType, kTypeApplication);
    EXPECT_EQ(run.silentLevel, SilentLevel::Interactive);
    EXPECT_TRUE(run.skipAnimation);
}

TEST_F(ParseSettingsTest, NameAndVersionMustStartTheLine) {
    // NAME and VERSION match in any case and after leading blanks, but XNAME and MYVERSION are
    // ignored because another word comes first.
    ASSERT_TRUE(Parse(1, "  name:My Tool\nVERSION:1.0\nXNAME:Other\nMYVERSION:9").ok());
    EXPECT_EQ(settings.name, "My Tool");
    // The parser puts a blank in front of whatever follows the colon, so "VERSION:1.0" gives "
    // 1.0"; SplashProductCaption depends on this by joining name and version directly.
    EXPECT_EQ(settings.version, " 1.0");

    ASSERT_TRUE(Parse(1, "NAME:First\nNAME:Second\nVERSION: 2.0").ok());
    EXPECT_EQ(settings.name, "Second");   // the later line wins
    EXPECT_EQ(settings.version, "  2.0"); // the blank after the colon belongs to the value
}

// TYPE's value is upper-cased and compared whole, so a leading blank or extra letters ("TYPE:
// PATCH", "PATCHES") fall back to the application type.
TEST_F(ParseSettingsTest, TypeIsTheWholeUpperCasedValue) {
    struct Case {
        const char* line;
        const char* type;
    };
    for (const Case& c :
         {Case{"TYPE:PATCH", kTypePatch}, Case{"type:appwithupgrade", kTypeWithUpgrade},
          Case{"TYPE:UpgradeOnly", kTypeUpgradeOnly}, Case{"TYPE:APPLICATION", kTypeApplication},
          Case{"TYPE: PATCH", kTypeApplication}, Case{"TYPE:PATCHES", kTypeApplication}}) {
        ASSERT_TRUE(Parse(0, std::string("NAME:T\n") + c.line).ok());
        EXPECT_EQ(run.installType, c.type) << c.line;
        EXPECT_EQ(run.declaredType, c.type) << c.line;
    }
}

// /SILENT and /VERYSILENT in commandArgs only take effect for UPGRADEONLY, PATCH and
// APPWITHUPGRADE, and /VERYSILENT wins when both are given; run.quiet makes any type VerySilent,
// APPLICATION included.
TEST_F(ParseSettingsTest, SilentSwitchesOnlyForUpgradesAndPatches) {
    struct Case {
        const char* args;
        const char* type;
        SilentLevel expected;
    };
    for (const Case& c : {Case{"/silent", "UPGRADEONLY", SilentLevel::Silent},
                          Case{"/VERYSILENT", "PATCH", SilentLevel::VerySilent},
                          Case{"/SILENT /VERYSILENT", "APPWITHUPGRADE", SilentLevel::VerySilent},
                          Case{"/SILENT", "APPLICATION", SilentLevel::Interactive},
                          Case{"/VERYSILENT", "OTHER", SilentLevel::Interactive},
                          Case{"", "PATCH", SilentLevel::Interactive},
                          Case{"/QUIET", "APPLICATION", SilentLevel::VerySilent},
                          Case{"/quiet /SILENT", "APPWITHUPGRADE", SilentLevel::VerySilent}}) {
        // Run stored the previous case's fields into run, and commandArgs and quiet would carry
        // over too, so each case starts from a fresh RunState.
        run = RunState{};
        run.commandArgs = c.args;
        // The test sets quiet itself. The last case shows HasSwitch ignores case: "/quiet /SILENT"
        // for APPWITHUPGRADE would be only Silent unless quiet were true.
        run.quiet = HasSwitch(c.args, "/QUIET");
        ASSERT_TRUE(Parse(0, std::string("NAME:T\nTYPE:") + c.type).ok());
        EXPECT_EQ(run.silentLevel, c.expected) << c.args << " " << c.type;
    }
}

TEST_F(ParseSettingsTest, ProgramInfoValues) {
    ASSERT_TRUE(Parse(1, "NAME:T\nINITIALFOLDER:\\\\Tool\nINITIALBASEPATH:D:\\Apps\\\n"
                         "UPGRADEFOLDERMODE:7\nINSTALLAS64BIT:1\nPATCHINFO:Fixes\n"
                         "NOINSTALL:95,98\nUPGRADELEAVEOLD:1\nPATCHNOUNINSTALLLINK:2")
                    .ok());
    EXPECT_EQ(settings.initialFolder, "\\Tool"); // one backslash removed
    // A trailing backslash is dropped from the base path.
    EXPECT_EQ(settings.initialBasePath, "D:\\Apps");
    // 7 falls back to the default 1, while 3 further down is kept.
    EXPECT_EQ(settings.upgradeFolderMode, 1);
    EXPECT_TRUE(settings.installAs64Bit);
    // INSTALLAS64BIT sets both 64-bit flags.
    EXPECT_TRUE(settings.processRegistryAs64Bit);
    EXPECT_EQ(settings.patchInfo, "Fixes");
    EXPECT_EQ(settings.noInstall, "95,98");
    EXPECT_TRUE(settings.upgradeLeaveOld);
    EXPECT_FALSE(settings.upgradeLeaveOldRegistry); // "UPGRADELEAVEOLD:" is not in its key
    // PATCHNOUNINSTALLLINK:2 still counts as set.
    EXPECT_TRUE(settings.patchNoUninstallLink);

    ASSERT_TRUE(Parse(1, "NAME:T\nUPGRADEFOLDERMODE:3").ok());
    EXPECT_EQ(settings.upgradeFolderMode, 3);
}

// Unlike NAME and VERSION, these PROGRAMINFO keys are found anywhere in the text, so a key written
// inside another key's value is applied as well.
TEST_F(ParseSettingsTest, AKeyInsideAnotherValueIsAppliedToo) {
    ASSERT_TRUE(Parse(1, "NAME:T\nPATCHINFO:see UPGRADELEAVEOLD:1").ok());
    EXPECT_EQ(settings.patchInfo, "see UPGRADELEAVEOLD:1");
    EXPECT_TRUE(settings.upgradeLeaveOld);
}

// PATCHTHIS and UPGRADETHIS feed one list in file order. "<run>" in any case splits the entry name
// from a remover path, and both parts are trimmed. A single leading backslash is dropped
// ("\tools\remove.exe" becomes "tools\remove.exe"), while a double one as in "\\server\remove.exe"
// is kept.
TEST_F(ParseSettingsTest, UpgradeListKeepsFileOrderAndSplitsRun) {
    ASSERT_TRUE(Parse(1, "NAME:T\nPATCHTHIS:  Tool 1.0  \n"
                         "UPGRADETHIS: Tool 2.0 <run> \\tools\\remove.exe \n"
                         "UPGRADETHIS:Tool 3.0<RUN>\\\\server\\remove.exe\n"
                         "UPGRADETHIS:Tool 4.0")
                    .ok());
    const std::vector<UpgradeEntry> expected = {{"Tool 1.0", ""},
                                                {"Tool 2.0", "tools\\remove.exe"},
                                                {"Tool 3.0", "\\\\server\\remove.exe"},
                                                {"Tool 4.0", ""}};
    EXPECT_EQ(settings.upgradeList, expected);
}

// PATCHTHIS and UPGRADETHIS share one cap of 100 entries. Pass 1 starts the list empty, so
// BothPasses leaves 100 entries, not 200, and a 101st entry ends pass 0 with the generic notice.
TEST_F(ParseSettingsTest, UpgradeListHoldsAHundredEntriesPerPass) {
    std::string info = "NAME:T";
    for (int i = 1; i <= 100; ++i)
        info += "\nUPGRADETHIS:Old " + std::to_string(i);
    ASSERT_TRUE(BothPasses(info).ok());
    EXPECT_EQ(settings.upgradeList.size(), 100u); // pass 1 counts afresh
    EXPECT_EQ(settings.upgradeList.back().name, "Old 100");

    EXPECT_EQ(Parse(0, info + "\nPATCHTHIS:One too many").fatal, kGeneric);
}

// With the flag and TYPE:PATCH, the trimmed VERSION value becomes the name and version is emptied.
TEST_F(ParseSettingsTest, Patch5xFormatTakesTheNameFromVersion) {
    ASSERT_TRUE(
        Parse(1, "NAME:Ignored\nVERSION: My Product \nTYPE:PATCH\nPATCH5XFORMATFLAG:1").ok());
    EXPECT_EQ(settings.name, "My Product");
    EXPECT_EQ(settings.version, "");

    // Without TYPE:PATCH the flag changes nothing.
    ASSERT_TRUE(Parse(1, "NAME:Kept\nVERSION:1.0\nPATCH5XFORMATFLAG:1").ok());
    EXPECT_EQ(settings.name, "Kept");
    EXPECT_EQ(settings.version, " 1.0");
}

TEST_F(ParseSettingsTest, NoUninstallerWarnsInPassOneAndGoesOn) {
    // The PUBLISHERINFO section after PROGRAMINFO shows whether reading went on after the warning.
    Load("NAME:T\nUNINSTALLSUPPORT:0", "<PUBLISHERINFO>\nPUBLISHER:Maker\n</PUBLISHERINFO>");
    EXPECT_TRUE(Run(0).reports.empty());
    const SettingsOutcome outcome = Run(1);
    EXPECT_TRUE(outcome.ok());
    // Only pass 1 adds this message, and it is a report, not a fatal error.
    EXPECT_EQ(outcome.reports, std::vector<Report>{Report::Message(35)});
    EXPECT_EQ(settings.uninstallerName, "");
    EXPECT_EQ(settings.publisher, "Maker"); // reading continued

    // A patch with UNINSTALLSUPPORT:2 gets neither the message nor an uninstaller name.
    const SettingsOutcome patch = Parse(1, "NAME:T\nUNINSTALLSUPPORT:2\nTYPE:PATCH");
    EXPECT_TRUE(patch.reports.empty());
    EXPECT_EQ(settings.uninstallerName, "");
}

// Pass 0 accepts a definition without NAME. Pass 1 fails when NAME does not begin its line ("X
// NAME:") or has an empty value.
TEST_F(ParseSettingsTest, NameIsRequiredInPassOne) {
    EXPECT_TRUE(Parse(0, "VERSION:1.0").ok());
    EXPECT_EQ(Parse(1, "VERSION:1.0\nX NAME:late").fatal, Report::Notice(kMissingNameText));
    EXPECT_EQ(Parse(1, "NAME:").fatal, Report::Notice(kMissingNameText));
}

// prerequisites goes inside a <PREREQUISITES> block; expected is the fatal report the pass must
// return.
struct ValidationCase {
    const char* prerequisites;
    Report expected;
};

// Reuses the ParseSettingsTest helpers, with one ValidationCase per instance.
class PrerequisiteValidationTest : public ParseSettingsTest,
                                   public ::testing::WithParamInterface<ValidationCase> {};

// Prerequisite checks run in pass 0, so a bad value stops the install before pass 1.
TEST_P(PrerequisiteValidationTest, EndsAlreadyInPassZero) {
    const SettingsOutcome outcome =
        Parse(0, "NAME:T",
              std::string("<PREREQUISITES>\n") + GetParam().prerequisites + "\n</PREREQUISITES>");
    ASSERT_TRUE(outcome.fatal) << GetParam().prerequisites;
    EXPECT_EQ(*outcome.fatal, GetParam().expected) << GetParam().prerequisites;
}

// HD and RAM without a unit letter, CPU without M or G, and VIDEORES without an "x" give their own
// error boxes. A resolution or bit depth that fails conversion gives the generic notice.
// FLASHOCXVERSION with a leading blank is refused, though "10" passes in PrerequisiteValues, and
// FLASHEXIST may not appear together with FLASHOCXVERSION.
INSTANTIATE_TEST_SUITE_P(
    Fatal, PrerequisiteValidationTest,
    ::testing::Values(
        ValidationCase{"HD:500",
                       Report::ErrorBox("HD: setting must specify B,K,M, or G (for bytes, "
                                        "kilobytes, megabytes, gigabytes) after number")},
        ValidationCase{"RAM:", Report::ErrorBox("RAM: setting must specify B,K,M, or G (for bytes, "
                                                "kilobytes, megabytes, gigabytes) after number")},
        ValidationCase{"CPU:800",
                       Report::ErrorBox("CPU: setting must specify M or G (for megahertz "
                                        "or gigahertz) after number")},
        ValidationCase{"VIDEORES:800*600",
                       Report::ErrorBox("VIDEORES: setting must be in format like 800x600, etc.")},
        ValidationCase{"VIDEORES:99999x600", kGeneric}, ValidationCase{"VIDEOBIT:1e9", kGeneric},
        ValidationCase{
            "FLASHOCXVERSION: 10",
            Report::Notice("Flash version should only be the MAJOR version (i.e. 7).  You "
                           "cannot set a full version to check for.")},
        ValidationCase{
            "FLASHEXIST:1\nFLASHOCXVERSION:9",
            Report::Notice("You cannot use both FLASH flags at the same time for "
                           "prerequisite checking.  You must either check for the presence "
                           "of FLASH OR check for a version of the OCX.")}));

TEST_F(ParseSettingsTest, PrerequisiteValues) {
    ASSERT_TRUE(
        Parse(1, "NAME:T",
              "<PREREQUISITES>\nHD:500mb\nRAM: 1 g\nCPU:1.5ghz\nVIDEORES: 1024 x 768\n"
              "VIDEOBIT:16\nFLASHOCXVERSION:10\nNOINSTALLOS:ME\nDOTNETVERSION:2.0\n"
              "DOTNETDOWNLOAD:0\nBYPASSADMINCHECK:1\nRUNCHECKEXE:check.exe\n</PREREQUISITES>")
            .ok());
    // Sizes and speeds are upper-cased but keep their blanks: "RAM: 1 g" gives " 1 G".
    EXPECT_EQ(settings.hd, "500MB");
    EXPECT_EQ(settings.ram, " 1 G");
    EXPECT_EQ(settings.cpu, "1.5GHZ");
    // VIDEORES allows blanks around the x: " 1024 x 768" gives 1024 and 768.
    EXPECT_EQ(settings.videoResWidth, 1024);
    EXPECT_EQ(settings.videoResHeight, 768);
    EXPECT_EQ(settings.videoBit, 16);
    EXPECT_EQ(settings.flashOcxVersion, "10");
    // NOINSTALLOS fills the same field as NOINSTALL in PROGRAMINFO.
    EXPECT_EQ(settings.noInstall, "ME");
    EXPECT_EQ(settings.dotNetVersion, "2.0");
    EXPECT_EQ(settings.dotNetDownload, "0");
    EXPECT_TRUE(settings.bypassAdminCheck);
    EXPECT_EQ(settings.runCheckExe, "check.exe");
}

TEST_F(ParseSettingsTest, ConversionErrorsEndWithTheGenericNotice) {
    // Numbers too large for their field, a non-numeric boolean and an exponent that overflows all
    // end the pass with the generic notice.
    EXPECT_EQ(Parse(0, "NAME:T\nUNINSTALLSUPPORT:40000").fatal, kGeneric);
    EXPECT_EQ(Parse(0, "NAME:T\nUPGRADELEAVEOLD:1e999").fatal, kGeneric);
    EXPECT_EQ(Parse(0, "NAME:T", "<GUI>\nSHOWPROGRESSBAR:maybe\n</GUI>").fatal, kGeneric);
    EXPECT_EQ(Parse(0, "NAME:T", "<GUI>\nHIRESOLUTIONSCALE:70000\n</GUI>").fatal, kGeneric);
    // <MISCELLANEOUS> beyond the audio keys is read in pass 1 only.
    const std::string misc = "<MISCELLANEOUS>\nAUTOKEEPEXTRAFILES:\n</MISCELLANEOUS>";
    EXPECT_TRUE(Parse(0, "NAME:T", misc).ok());
    // The empty AUTOKEEPEXTRAFILES only fails once pass 1 reads it.
    EXPECT_EQ(Parse(1, "NAME:T", misc).fatal, kGeneric);
    EXPECT_EQ(Parse(1, "NAME:T", "<MISCELLANEOUS>\nREBOOT:32768\n</MISCELLANEOUS>").fatal,
              kGeneric);
}

TEST_F(ParseSettingsTest, GuiTypeIsReadInPassZeroOnly) {
    struct Case {
        const char* value;
        const char* guiType;
        bool style4, style5, style6;
    };
    // Values are upper-cased. "WIZARD" becomes "WIZARD1", and WIZARD4 to WIZARD6 all become
    // "WIZARD3" with their own style flag. " WIZARD2" keeps its blank and is stored as written.
    for (const Case& c : {Case{"WIZARD", "WIZARD1", false, false, false},
                          Case{"wizard2", "WIZARD2", false, false, false},
                          Case{"WIZARD4", "WIZARD3", true, false, false},
                          Case{"WIZARD5", "WIZARD3", false, true, false},
                          Case{"Wizard6", "WIZARD3", false, false, true},
                          Case{"CLASSIC", "CLASSIC", false, false, false},
                          Case{" WIZARD2", " WIZARD2", false, false, false}}) {
        ASSERT_TRUE(Parse(0, "NAME:T", std::string("<GUI>\nGUITYPE:") + c.value + "\n</GUI>").ok());
        EXPECT_EQ(settings.guiType, c.guiType) << c.value;
        EXPECT_EQ(settings.wizardStyle4, c.style4) << c.value;
        EXPECT_EQ(settings.wizardStyle5, c.style5) << c.value;
        EXPECT_EQ(settings.wizardStyle6, c.style6) << c.value;
    }
    // A later GUITYPE line wins, style flag included.
    ASSERT_TRUE(Parse(0, "NAME:T", "<GUI>\nGUITYPE:WIZARD4\nGUITYPE:WIZARD5\n</GUI>").ok());
    EXPECT_FALSE(settings.wizardStyle4);
    EXPECT_TRUE(settings.wizardStyle5);

    ASSERT_TRUE(Parse(1, "NAME:T", "<GUI>\nGUITYPE:CLASSIC\n</GUI>").ok());
    // settings still holds WIZARD3 from the Parse(0) above; pass 1 neither reads nor resets
    // guiType, so CLASSIC never applies.
    EXPECT_EQ(settings.guiType, "WIZARD3"); // pass 1 keeps what pass 0 read
}

TEST_F(ParseSettingsTest, AboutButtonIsReadInPassOneOnly) {
    Load("NAME:T", "<GUI>\nSHOWABOUTBUTTON:1\n</GUI>");
    ASSERT_TRUE(Run(0).ok());
    EXPECT_FALSE(settings.showAboutButton);
    ASSERT_TRUE(Run(1).ok());
    EXPECT_TRUE(settings.showAboutButton);
}

TEST_F(ParseSettingsTest, WizardImagesAreMadeAbsolute) {
    ASSERT_TRUE(Parse(0, "NAME:T",
                      "<GUI>\nWIZARDLEFTIMAGE:images\\left.bmp\n"
                      "WIZARDSMALLIMAGE:\\small.bmp\n</GUI>")
                    .ok());
    // Image paths are joined to the source folder with one backslash and upper-cased; a leading
    // backslash in the value is not doubled.
    EXPECT_EQ(settings.wizardLeftImage, "C:\\Source\\IMAGES\\LEFT.BMP");
    EXPECT_EQ(settings.wizardSmallImage, "C:\\Source\\SMALL.BMP");
}

TEST_F(ParseSettingsTest, UseLanguageKeepsItsValueForUnknownWords) {
    struct Case {
        const char* lines;
        int16_t expected;
    };
    // Words match in any case. A leading blank matches nothing and leaves the reset value 0. An
    // unknown word keeps the earlier line's value, so RUSSIAN then KLINGON stays at RUSSIAN's 12.
    for (const Case& c :
         {Case{"USELANGUAGE:german", 4}, Case{"USELANGUAGE:PORTUGESE", 7},
          Case{"USELANGUAGE:CHINESE-SIMP", 11}, Case{"USELANGUAGE:CHOOSE", 999},
          Case{"USELANGUAGE: GERMAN", 0}, Case{"USELANGUAGE:RUSSIAN\nUSELANGUAGE:KLINGON", 12}}) {
        ASSERT_TRUE(Parse(0, "NAME:T", std::string("<GUI>\n") + c.lines + "\n</GUI>").ok());
        EXPECT_EQ(settings.useLanguage, c.expected) << c.lines;
    }
}

TEST_F(ParseSettingsTest, AnimationFollowsShowAnimationAndTheClassicWindow) {
    // " 1" still turns the animation on, while 2 leaves it skipped.
    ASSERT_TRUE(Parse(0, "NAME:T", "<GUI>\nSHOWANIMATION: 1\n</GUI>").ok());
    EXPECT_FALSE(run.skipAnimation);
    ASSERT_TRUE(Parse(0, "NAME:T", "<GUI>\nSHOWANIMATION:2\n</GUI>").ok());
    EXPECT_TRUE(run.skipAnimation);

    // The parser never clears animationUnavailable, so it stays set across the Parse calls below
    // until the test resets it.
    run.animationUnavailable = true;
    ASSERT_TRUE(Parse(0, "NAME:T", "<GUI>\nSHOWANIMATION:1\n</GUI>").ok());
    EXPECT_TRUE(run.skipAnimation);

    // The classic window shows the animation in pass 1 unless it is unavailable.
    ASSERT_TRUE(BothPasses("NAME:T", "<GUI>\nGUITYPE:CLASSIC\n</GUI>").ok());
    // With CLASSIC and no SHOWANIMATION, pass 1 turns the animation on, but the unavailable flag
    // still forces it off.
    EXPECT_TRUE(run.skipAnimation);
    run.animationUnavailable = false;
    ASSERT_TRUE(BothPasses("NAME:T", "<GUI>\nGUITYPE:CLASSIC\n</GUI>").ok());
    EXPECT_FALSE(run.skipAnimation);
    // An explicit SHOWANIMATION:0 keeps it off even for the classic window.
    ASSERT_TRUE(BothPasses("NAME:T", "<GUI>\nGUITYPE:CLASSIC\nSHOWANIMATION:0\n</GUI>").ok());
    EXPECT_TRUE(run.skipAnimation);
}

// The pass returns the run fields it decided and leaves storing them to its caller; a pass
// that stops on an error still returns them, since they decide how that error is shown.
TEST_F(ParseSettingsTest, TheRunFieldsComeBackAlsoWhenThePassStops) {
    // TYPE:PATCH makes /VERYSILENT count. SHOWPROGRESSBAR:x after SHOWANIMATION:1 makes pass 0
    // fail after those fields were decided.
    run.commandArgs = "/VERYSILENT";
    Load("NAME:T\nTYPE:PATCH", "<GUI>\nSHOWANIMATION:1\nSHOWPROGRESSBAR:x\n</GUI>");
    // Calls ParseSettings directly instead of Run, so nothing is copied into run.
    SettingsContext context{run, "C:\\Source", nullptr};
    const SettingsOutcome stopped = ParseSettings(0, lines, sections, settings, context);
    ASSERT_TRUE(stopped.fatal.has_value());
    EXPECT_EQ(stopped.run,
              (SettingsRunFields{kTypePatch, kTypePatch, SilentLevel::VerySilent, false}));
    // run is still at its defaults although the context referred to it, so the pass did not write
    // these fields itself.
    EXPECT_EQ(SettingsRunFields::Of(run), SettingsRunFields{});

    stopped.run.StoreIn(run);
    EXPECT_EQ(SettingsRunFields::Of(run), stopped.run);
}

TEST_F(ParseSettingsTest, GuiValues) {
    ASSERT_TRUE(
        Parse(0, "NAME:T",
              "<GUI>\nPROGRAMSCHECKVISIBLE:0\nSTARTMENUCHECKVISIBLE:1\nDESKTOPCHECKVALUE:0\n"
              "SHOWWELCOME:1\nWELCOMEVERSION:1\nHIRESOLUTIONSCALE:2.5\nSHOWPROGRESSBAR:False\n"
              "DISABLELANGUAGE:GERMAN,FRENCH\nSHOWLINKCHANGEOPTION:1\n</GUI>")
            .ok());
    EXPECT_FALSE(settings.programsCheckVisible);
    EXPECT_TRUE(settings.startMenuCheckVisible);
    EXPECT_FALSE(settings.desktopCheckValue);
    EXPECT_TRUE(settings.showWelcome && settings.welcomeVersion && settings.showLinkChangeOption);
    // 2.5 gives 2.
    EXPECT_EQ(settings.hiResolutionScale, 2);
    // "False" is accepted as a boolean word.
    EXPECT_FALSE(settings.showProgressBar);
    // The language list is stored as raw text.
    EXPECT_EQ(settings.disableLanguage, "GERMAN,FRENCH");
}

// A MSGONSTARTUP block after the sections, ended by /ENDMSGONSTARTUP, replaces the single-line GUI
// value, and its lines are joined with CRLF. Messages without a block keep their single line.
TEST_F(ParseSettingsTest, MessageBlocksReplaceTheSingleLineValues) {
    ASSERT_TRUE(Parse(0, "NAME:T",
                      "<GUI>\nMSGONSTARTUP:Single\nMSGONFOLDERCHANGE:Folder line\n"
                      "MSGONSUCCESSEND:Done line\n</GUI>\n"
                      "MSGONSTARTUP:Line one\nLine two\n/ENDMSGONSTARTUP")
                    .ok());
    EXPECT_EQ(settings.msgOnStartup, "Line one\r\nLine two");
    EXPECT_EQ(settings.msgOnFolderChange, "Folder line");
    EXPECT_EQ(settings.msgOnSuccessEnd, "Done line");
}

TEST_F(ParseSettingsTest, EachPassReadsItsOwnParts) {
    Load("NAME:T",
         "<MISCELLANEOUS>\nAUDIOPLAY:1\nAUDIOLOOP:1\nOPENPROGRAM:run.exe\nKEEPLOGFILE:1\n"
         "</MISCELLANEOUS>\n<PUBLISHERINFO>\nPUBLISHER:Maker\nPUBLISHERURL:http://m\n"
         "SUPPORTURL:http://s\n</PUBLISHERINFO>\n<DISTRIBUTION>\nCOMPANYNAME:Co\n"
         "COMMENTS:None\n</DISTRIBUTION>\n<PREREQUISITES>\nDOTNETDOWNLOAD:2\n</PREREQUISITES>");
    // Pass 0 reads the audio keys and the prerequisites; OPENPROGRAM, KEEPLOGFILE, PUBLISHERINFO,
    // DISTRIBUTION and the uninstaller name wait for pass 1.
    ASSERT_TRUE(Run(0).ok());
    EXPECT_TRUE(settings.audioPlay && settings.audioLoop);
    EXPECT_EQ(settings.openProgram, "");
    EXPECT_FALSE(settings.keepLogFile);
    EXPECT_EQ(settings.publisher, "");
    EXPECT_EQ(settings.uninstallerName, "");
    EXPECT_EQ(settings.dotNetDownload, "2");

    // Pass 1 does not read the audio keys: what pass 0 read stays.
    lines[8] = "AUDIOPLAY:0";
    ASSERT_TRUE(Run(1).ok());
    EXPECT_TRUE(settings.audioPlay);
    EXPECT_EQ(settings.openProgram, "run.exe");
    EXPECT_TRUE(settings.keepLogFile);
    EXPECT_EQ(settings.publisher, "Maker");
    EXPECT_EQ(settings.publisherUrl, "http://m");
    EXPECT_EQ(settings.supportUrl, "http://s");
    EXPECT_EQ(settings.companyName, "Co");
    EXPECT_EQ(settings.comments, "None");
    EXPECT_EQ(settings.uninstallerName, "Uninstall-T.exe");
}

// Fields are set to non-default values before pass 0 to show that the pass resets them rather than
// keeping what it finds.
TEST_F(ParseSettingsTest, EveryPassResetsItsDefaults) {
    Load("NAME:T", "<PREREQUISITES>\n</PREREQUISITES>");
    settings.keepLogFile = true; // as Alt+F12 would set it
    settings.dotNetDownload = "0";
    settings.useLanguage = 3;
    settings.uninstallerName = "old.exe";
    run.installType = kTypePatch;
    ASSERT_TRUE(Run(0).ok());
    EXPECT_FALSE(settings.keepLogFile);
    EXPECT_EQ(settings.dotNetDownload, "1");
    EXPECT_EQ(settings.useLanguage, 0);
    // Pass 0 clears the uninstaller name; only pass 1 builds it.
    EXPECT_EQ(settings.uninstallerName, "");
    EXPECT_EQ(run.installType, kTypeApplication);
}

TEST_F(ParseSettingsTest, MiscellaneousValues) {
    ASSERT_TRUE(Parse(1, "NAME:T",
                      "<MISCELLANEOUS>\nOPENPROGRAM: <PROGRAMFOLDER>\\run.exe  <unchecked> x\n"
                      "OPENREADME:readme.txt\nSHOWSUCCESSFUL:0\nAUTOKEEPEXTRAFILES: 2 \nREBOOT:1\n"
                      "FORCESHELLUPDATE:0\nARPICON:icon.ico\nUNINSTALLSHELLREFRESH:3\n"
                      "NOVIRTUALSTOREPROCESS:1\nNOSYSTEMRESTORE:1\n</MISCELLANEOUS>")
                    .ok());
    // The value is trimmed. An "<unchecked>" marker clears the checkbox, and the marker and
    // everything after it are cut off.
    EXPECT_EQ(settings.openProgram, "<PROGRAMFOLDER>\\run.exe");
    EXPECT_FALSE(settings.openProgramChecked);
    EXPECT_EQ(settings.openReadme, "readme.txt");
    // Without the marker the readme box stays checked.
    EXPECT_TRUE(settings.openReadmeChecked);
    EXPECT_FALSE(settings.showSuccessful);
    // Blanks around the number are accepted: " 2 " gives 2.
    EXPECT_EQ(settings.autoKeepExtraFiles, 2);
    EXPECT_EQ(settings.reboot, 1);
    EXPECT_FALSE(settings.forceShellUpdate);
    EXPECT_EQ(settings.arpIcon, "icon.ico");
    EXPECT_EQ(settings.uninstallShellRefresh, 3);
    EXPECT_TRUE(settings.noVirtualStoreProcess && settings.noSystemRestore);
}

// Records what pass 1 hands to the item reader and when.
class RecordingItemReader : public ItemSectionReader {
  public:
    bool ReadAssociationLine(ItemReadContext& context, std::string_view line) override {
        calls.push_back("assoc:" + std::string(line) + " open=" + context.settings.openProgram);
        return associationResult;
    }
    bool ReadItemSections(ItemReadContext& context) override {
        calls.push_back("items disclaimer=" + std::to_string(context.settings.disclaimerType) +
                        " publisher=" + context.settings.publisher);
        // context.outcome is the outcome the pass returns, so a report added here reaches the
        // caller.
        if (notice) context.outcome.reports.push_back(*notice);
        if (fatal) context.outcome.fatal = *fatal;
        return itemsResult;
    }
    std::vector<std::string> calls;
    bool associationResult = true;
    bool itemsResult = true;
    std::optional<Report> notice;
    std::optional<Report> fatal;
};

// The association line comes before OPENPROGRAM and before PUBLISHERINFO, so the recorded settings
// show how far reading had got at each call.
const char* const kWithItems =
    "<MISCELLANEOUS>\nFILETYPEASSOCIATE:txt<WITH>edit.exe\nOPENPROGRAM:run.exe\n</MISCELLANEOUS>\n"
    "<PUBLISHERINFO>\nPUBLISHER:Maker\n</PUBLISHERINFO>";

TEST_F(ParseSettingsTest, PassOneCallsTheItemReaderInOrder) {
    RecordingItemReader reader;
    Load("NAME:T", kWithItems);
    ASSERT_TRUE(Run(0, &reader).ok());
    EXPECT_TRUE(reader.calls.empty()); // pass 0 reads no items

    reader.notice = Report::Notice("Install Error: ...");
    const SettingsOutcome outcome = Run(1, &reader);
    ASSERT_TRUE(outcome.ok());
    // The association line is passed whole. openProgram and publisher are still empty at both
    // calls, so associations are handed over before OPENPROGRAM is applied and items are read
    // before PUBLISHERINFO. disclaimerType still holds its default -1.
    EXPECT_EQ(reader.calls,
              (std::vector<std::string>{"assoc:FILETYPEASSOCIATE:txt<WITH>edit.exe open=",
                                        "items disclaimer=-1 publisher="}));
    // The reader's notice is passed through, and the pass stays ok because a notice is not fatal.
    EXPECT_EQ(outcome.reports, std::vector<Report>{*reader.notice});
    EXPECT_EQ(settings.publisher, "Maker");
}

TEST_F(ParseSettingsTest, AnItemReaderFailureEndsThePass) {
    RecordingItemReader plain;
    plain.itemsResult = false;
    Load("NAME:T", kWithItems);
    // Without a report of its own, a false return becomes the generic notice.
    EXPECT_EQ(Run(1, &plain).fatal, kGeneric);
    EXPECT_EQ(settings.publisher, ""); // nothing after the items was read

    RecordingItemReader own;
    own.itemsResult = false;
    own.fatal = Report::Notice(
        "QVLset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> section.");
    // A fatal report set by the reader is returned unchanged.
    EXPECT_EQ(Run(1, &own).fatal, own.fatal);

    RecordingItemReader association;
    association.associationResult = false;
    EXPECT_EQ(Run(1, &association).fatal, kGeneric);
    // After the association line fails, the item sections are never requested.
    EXPECT_EQ(association.calls.size(), 1u);
}

// Blanks, the listed punctuation and control characters are removed. '-', '_', '=', \x7f and bytes
// above it stay.
TEST(StripNameForFile, RemovesTheCharactersFileNamesCannotCarry) {
    const std::pair<std::string, std::string> cases[] = {
        {"(My Tool Pro)!", "MyToolPro"},
        {"a .<>{}[]()!@#$%^&*;:,?/\\'+~`\"b", "ab"},
        {"Tools | Pro", "ToolsPro"},
        {"Tab\tand\r\nline\x01\x1f", "Tabandline"},
        {"Tool-2_x=\x7f", "Tool-2_x=\x7f"},
        {"Caf\xe9 Cr\xe8me", "Caf\xe9"
                             "Cr\xe8me"}, // letters of the ANSI code page stay
    };
    for (const auto& [name, stripped] : cases)
        EXPECT_EQ(StripNameForFile(name), stripped) << name;
}

// The product's own folders keep its title's blanks and punctuation, without what a folder
// name cannot hold; a folder the publisher gave stands as written.
TEST(ProductFolderName, IsTheTitleWithoutWhatAFolderNameCannotHoldOrThePublishersFolder) {
    struct Case {
        const char* name;
        const char* version;
        const char* initialFolder;
        const char* folder;
    } cases[] = {
        {"Tools | Pro", " 1.0", "", "Tools  Pro 1.0"},
        {"A<b>:c\\d/e*f?g\"h", "", "", "Abcdefgh"},
        {"Tab\tTool (x86)", " 2.1", "", "TabTool (x86) 2.1"},
        {"Tools | Pro", " 1.0", "Maker\\Tools", "Maker\\Tools"},
    };
    for (const Case& c : cases) {
        SetupSettings settings;
        settings.name = c.name;
        settings.version = c.version;
        settings.initialFolder = c.initialFolder;
        EXPECT_EQ(ProductFolderName(settings), c.folder) << c.name;
    }
}

// Such a name still makes a log and an uninstaller that Windows can name.
TEST_F(ParseSettingsTest, ANameWithAVerticalBarGivesFileNamesWithoutIt) {
    ASSERT_TRUE(BothPasses("NAME:Tools | Pro").ok());
    EXPECT_EQ(settings.uninstallerName, "Uninstall-ToolsPro.exe");
    // The log name is "Install Log-" + stripped name + ".txt".
    EXPECT_EQ(LogFileNameFor(settings.name), "Install Log-ToolsPro.txt");
}

} // namespace
} // namespace qvl
