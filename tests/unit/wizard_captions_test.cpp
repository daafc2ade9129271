/*
 * Checks the caption builders against a message source that returns "m<N>" for most numbers, so
 * each expectation shows where a text came from. It can come from the message table, from a
 * built-in English sentence, or from the input's name and version. MakeWizardCaptions,
 * MakeButtonCaptions and the page-title helpers take a message function, and ChooseAccessKeys
 * takes a lead-byte test. Button captions depend on a WizardStyle, so those tests call
 * ResolveWizardStyle before MakeButtonCaptions.
 */
#include "setup/ui/wizard_captions.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

// "m<N>" stands for message N, so a test sees which message went where.
std::string Message(int number) {
    // Messages 20 and 21 return real text so ProgressTitle's joining with the name can be checked;
    // every other number stays a marker.
    if (number == 21) return ".  Please wait...";
    if (number == 20) return "Installing";
    return "m" + std::to_string(number);
}

// The version carries its own leading space, so captions join name and version with no separator:
// "Sample Tool" + " 1.0".
WizardCaptionInput Input(int16_t base) {
    WizardCaptionInput input;
    input.languageBase = base;
    input.name = "Sample Tool";
    input.version = " 1.0";
    return input;
}

// Base 100 builds the caption, title and instructions from built-in sentences, while the smaller
// texts still come from messages 43, 44, 12 and 82; setting wizard3Family swaps message 43 for a
// sentence too.
TEST(WizardCaptions, EnglishHasItsOwnSentences) {
    const WizardCaptions c = MakeWizardCaptions(Input(100), Message);
    EXPECT_EQ(c.windowCaption, "Sample Tool 1.0 Install");
    EXPECT_EQ(c.mainTitle, "Welcome to the install wizard for Sample Tool 1.0");
    EXPECT_EQ(c.mainInstructions,
              "The wizard will install Sample Tool 1.0 on your computer in the following folder:");
    EXPECT_EQ(c.moreInstructions, "m43");
    EXPECT_EQ(c.changeLink, "m44");
    EXPECT_EQ(c.programs, "m12");
    EXPECT_EQ(c.allUsers, "m82");
    EXPECT_FALSE(c.mainTitleSmallType);
    WizardCaptionInput three = Input(100);
    three.wizard3Family = true;
    EXPECT_EQ(MakeWizardCaptions(three, Message).moreInstructions,
              "When you are ready to install, click the 'Next' button");
}

// Outside base 100 the table supplies the words: the main title keeps the name but not the
// version, base 1200 puts message 3 before the name, and a long name switches to small type at
// base 500 but not at base 800.
TEST(WizardCaptions, OtherLanguagesUseTheTable) {
    const WizardCaptions german = MakeWizardCaptions(Input(400), Message);
    EXPECT_EQ(german.windowCaption, "Sample Tool 1.0 m2");
    EXPECT_EQ(german.mainTitle, "Sample Tool m3");
    EXPECT_EQ(german.mainInstructions, "m42");
    EXPECT_EQ(MakeWizardCaptions(Input(1200), Message).mainTitle, "m3 Sample Tool");
    WizardCaptionInput longName = Input(500);
    longName.name = "A Product With A Rather Long Name";
    EXPECT_TRUE(MakeWizardCaptions(longName, Message).mainTitleSmallType);
    longName.languageBase = 800;
    EXPECT_FALSE(MakeWizardCaptions(longName, Message).mainTitleSmallType);
}

// Folder mode 1 wraps the previous product between messages 48 and 49 and keeps the change link;
// mode 2 only hides the link; mode 3 also shows the previous folder and uses a built-in sentence
// at base 100, while base 300 joins with a period before message 50.
TEST(WizardCaptions, UpgradeFolderModes) {
    WizardCaptionInput input = Input(100);
    input.upgrade = {true, 1, "Sample Tool 0.9"};
    WizardCaptions c = MakeWizardCaptions(input, Message);
    EXPECT_EQ(c.mainInstructions, "m48 Sample Tool 0.9 m49");
    EXPECT_TRUE(c.changeLinkShown);
    input.upgrade.folderMode = 2;
    EXPECT_FALSE(MakeWizardCaptions(input, Message).changeLinkShown);
    input.upgrade.folderMode = 3;
    c = MakeWizardCaptions(input, Message);
    EXPECT_EQ(c.mainInstructions, "This wizard found Sample Tool 0.9 on your computer in the "
                                  "following folder. It will be upgraded.");
    EXPECT_TRUE(c.showPreviousFolder);
    EXPECT_FALSE(c.changeLinkShown);
    input.languageBase = 300;
    EXPECT_EQ(MakeWizardCaptions(input, Message).mainInstructions, "m48 Sample Tool 0.9. m50");
}

// The "Documents and Settings" part is found in any letter case and always becomes "Doc...ings";
// paths without it come back unchanged.
TEST(WizardCaptions, FolderLabelShortensDocumentsAndSettings) {
    EXPECT_EQ(ShortenFolderLabel("C:\\Documents and Settings\\Ann\\Tool"),
              "C:\\Doc...ings\\Ann\\Tool");
    EXPECT_EQ(ShortenFolderLabel("c:\\documents and settings\\x"), "c:\\Doc...ings\\x");
    EXPECT_EQ(ShortenFolderLabel("C:\\Program Files\\Tool"), "C:\\Program Files\\Tool");
}

TEST(WizardCaptions, ButtonCaptionsPerLook) {
    const WizardStyle one = ResolveWizardStyle({"WIZARD1", false, false, false, 5, 1});
    const WizardStyle three = ResolveWizardStyle({"WIZARD3", false, false, false, 5, 1});
    const WizardStyle four = ResolveWizardStyle({"WIZARD3", true, false, false, 5, 1});
    // The style from WIZARD3 with its first flag set gives arrow captions: "<-" and "->" at scale
    // 0, "<" and ">" at scale 3.
    ButtonCaptions b = MakeButtonCaptions(four, 0, Message);
    EXPECT_EQ(b.back, "<- m62");
    EXPECT_EQ(b.next, "m61 ->");
    EXPECT_EQ(b.ok, "m33");
    EXPECT_EQ(b.cancel, "m11");
    b = MakeButtonCaptions(four, 3, Message);
    EXPECT_EQ(b.back, "< m62");
    EXPECT_EQ(b.next, "m61 >");
    // Only the plain third look pads OK with two trailing spaces; the first look leaves the
    // message as it is.
    EXPECT_EQ(MakeButtonCaptions(three, 0, Message).ok, "m33  ");
    EXPECT_EQ(MakeButtonCaptions(one, 0, Message).ok, "m33");
}

TEST(WizardCaptions, AccessKeysTakeTheFirstFreeLetter) {
    const size_t none = std::string::npos;
    // Four distinct first letters each keep index 0.
    EXPECT_EQ(ChooseAccessKeys({"Next", "Back", "Cancel", "OK"}, NoLeadBytes),
              (std::vector<size_t>{0, 0, 0, 0}));
    // Each caption takes its first character not already chosen by an earlier caption, compared
    // without letter case: "<- m62" skips '<', '-', ' ' and the taken 'm' and lands on '6' at 4,
    // "Close" loses 'C' to "Cancel" and gets 'l' at 1.
    EXPECT_EQ(ChooseAccessKeys({"m61 ->", "<- m62", "Cancel", "Close"}, NoLeadBytes),
              (std::vector<size_t>{0, 4, 0, 1}));
    // A caption whose bytes are all above 0x7F gets npos; "ok" gets 'k' at 1 because "OK" chose
    // only 'O'.
    EXPECT_EQ(ChooseAccessKeys({"\xe6\xac\xa1\xe3\x81\xb8", "OK", "ok"}, NoLeadBytes),
              (std::vector<size_t>{none, 0, 1}));
    // Shift-JIS "キャンセル" begins 0x83 0x4C: the L inside the first character is no key.
    auto shiftJisLead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; };
    // With the lead-byte test each two-byte character is stepped over whole, so the caption gets
    // npos while "OK" still takes index 0.
    EXPECT_EQ(ChooseAccessKeys({"\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B", "OK"}, shiftJisLead),
              (std::vector<size_t>{none, 0}));
}

TEST(WizardCaptions, PageTitles) {
    EXPECT_EQ(AgreementTitle(Input(100), Message), "Sample Tool 1.0 m25");
    // ProgressTitle puts message 20 before the name, and the expectation shows message 21's
    // leading ". " turned into a line break.
    EXPECT_EQ(ProgressTitle("Sample Tool", Message), "Installing Sample Tool\r\n Please wait...");
    EXPECT_EQ(MakeFinishTitle(Input(100), Message).text, "Sample Tool 1.0 m31");
    auto russian = [](int n) {
        return n == 31 ? std::string("Программа ... установлена") : Message(n);
    };
    // The "..." in message 31 is replaced by name and version, and the double space comes from the
    // version's own leading space; a message without "..." sets messageLacksPlaceholder.
    const FinishTitle ru = MakeFinishTitle(Input(1200), russian);
    EXPECT_EQ(ru.text, "Программа Sample Tool 1.0  установлена");
    EXPECT_FALSE(ru.messageLacksPlaceholder);
    EXPECT_TRUE(MakeFinishTitle(Input(1200), Message).messageLacksPlaceholder);
}

// With a program and a readme given, the program box follows openProgramChecked and the readme box
// is shown and checked; base 200 takes the program caption from message 32, and reboot 1 shows
// only the restart box.
TEST(WizardCaptions, FinishOptions) {
    FinishOptionsInput input;
    input.name = "Sample Tool";
    input.openProgram = "tool.exe";
    input.openProgramChecked = false;
    input.openReadme = "readme.txt";
    FinishOptions o = MakeFinishOptions(input, Message);
    EXPECT_TRUE(o.openProgramShown);
    EXPECT_FALSE(o.openProgramChecked);
    EXPECT_EQ(o.openProgramCaption, "Open the Sample Tool program when you click OK");
    EXPECT_TRUE(o.readmeShown && o.readmeChecked);
    EXPECT_FALSE(o.restartShown);
    input.languageBase = 200;
    EXPECT_EQ(MakeFinishOptions(input, Message).openProgramCaption, "m32");
    input.reboot = 1;
    o = MakeFinishOptions(input, Message);
    EXPECT_TRUE(o.restartShown);
    EXPECT_FALSE(o.openProgramShown || o.readmeShown);
    EXPECT_FALSE(MakeFinishOptions(FinishOptionsInput{}, Message).openProgramShown);
}

// By these expectations elapsed plus extra reaches 5000 ms with only the second argument true,
// 3000 ms with neither, and 4000 ms with only the third; with both true, 3000 ms already elapsed
// needs nothing more.
TEST(WizardCaptions, MinimumDisplayTime) {
    EXPECT_EQ(ExtraDisplayMilliseconds(1000, true, false), 4000);
    EXPECT_EQ(ExtraDisplayMilliseconds(2000, true, false), 3000);
    EXPECT_EQ(ExtraDisplayMilliseconds(2000, false, false), 1000);
    EXPECT_EQ(ExtraDisplayMilliseconds(1000, false, true), 3000);
    EXPECT_EQ(ExtraDisplayMilliseconds(3000, true, true), 0);
}

TEST(WizardCaptions, InformationTexts) {
    // AboutText puts message 69 and the version on one line, then two line breaks; the log text
    // names "Install Log-" plus the given name.
    EXPECT_EQ(AboutText("1.0", Message), "m69 1.0\r\n\r\n");
    EXPECT_NE(KeepLogText("Tool").find("Install Log-Tool.txt.  It will"), std::string::npos);
}

} // namespace
} // namespace qvl
