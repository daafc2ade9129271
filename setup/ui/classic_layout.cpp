/*
 * Lays out the classic install window. It starts from the English design in twips, fills the
 * captions from the message table, then adjusts for language, the link-scope box, caption lengths,
 * the shown link boxes and patch-upgrade mode. Each step reads what the earlier ones set.
 * PlaceRestoreDefaults needs numTotalCheckBoxes from PlaceLinkBoxes, and ApplyUpgradeMode
 * overwrites the instructions caption, so the order in LayoutClassicWindow matters.
 */
#include "setup/ui/classic_layout.h"

#include <array>

namespace qvl {

namespace {

constexpr int kEnglish = 100;
constexpr int kGerman = 400;
constexpr int kChineseTraditional = 1000;

constexpr int kLinkRowTop = 4380;
constexpr int kLinkBoxWidth = 3240;
constexpr int kLinkBoxHeight = 252;
constexpr int kTallLinkBoxHeight = 492;
constexpr int kLinkBoxGap = 100;
constexpr int kFirstBoxLeft = 120;

// The form as designed, in English, before any option moves a control.
ClassicLayout Design() {
    // Both scope boxes share one place and start hidden; at most one is shown later.
    ClassicLayout l;
    l.formWidth = kClassicFormWidth;
    l.formHeight = kClassicFormHeight;
    l.programTitle.rect = {120, 120, 6700, 420};
    l.programTitle.points = 14;
    l.programTitle.bold = true;
    l.instructions.rect = {120, 600, 10140, 840};
    l.instructions.points = 10;
    l.frame.rect = {120, 1560, 10140, 2700};
    l.driveLabel.rect = {240, 1680, 3000, 255};
    l.drive.rect = {240, 1950, 3000, 315};
    l.folderLabel.rect = {3480, 1680, 3000, 255};
    l.folders.rect = {3480, 1950, 6660, 1500};
    l.selectedLabel.rect = {240, 3540, 3000, 255};
    l.text1.rect = {240, 3810, 9900, 315};
    l.restoreDefaults.rect = {kRestoreDefaultsTopRightLeft, 4320, 2400, 372};
    l.programs.rect = {kFirstBoxLeft, kLinkRowTop, kLinkBoxWidth, kLinkBoxHeight};
    l.startMenu.rect = {3480, kLinkRowTop, kLinkBoxWidth, kLinkBoxHeight};
    l.desktop.rect = {6840, kLinkRowTop, kLinkBoxWidth, kLinkBoxHeight};
    l.installNow.rect = {5520, 5040, 2640, 612};
    l.installNow.points = 10;
    l.installNow.bold = true;
    l.cancel.rect = {8280, 5040, 1980, 612};
    l.cancel.points = 10;
    l.allUsers.rect = {120, kScopeBoxTop, 6600, kLinkBoxHeight};
    l.currentUser.rect = l.allUsers.rect;
    l.allUsers.visible = false;
    l.currentUser.visible = false;
    return l;
}

std::string ProductTitle(const SetupSettings& s) {
    return s.name + s.version; // VERSION carries its own leading blank
}

// English builds the sentence around the program name; other languages take message 4 whole.
std::string Instructions(const ClassicLayoutInput& in) {
    const SetupSettings& s = in.settings;
    if (in.run.languageBase == kEnglish)
        return "Select the folder in which you wish to install " + s.name +
               ".  When you are ready, click the 'Install Now' button and " + s.name +
               " will be installed.";
    return in.message(4);
}

// Counts characters with the given lead-byte test, not bytes.
bool LongerThan(const std::string& text, size_t characters, LeadByteTest isLeadByte) {
    return CharacterCount(text, isLeadByte) > characters;
}

// Reducing top moves the control up by that many twips.
void Shift(ControlView& c, int twips) {
    c.rect.top -= twips;
}

// Only the shown boxes take places, from the left, when fewer than three show.
void PlaceLinkBoxes(ClassicLayout& l) {
    // For example, with only Start Menu and Desktop shown, Start Menu moves to left 120 and
    // Desktop to 120 + 3240 + 100 = 3460. Three shown boxes keep their designed places, and none
    // shown moves nothing.
    std::array<ControlView*, 3> boxes{&l.programs, &l.startMenu, &l.desktop};
    std::array<ControlView*, 3> shown{};
    int count = 0;
    for (ControlView* box : boxes)
        if (box->visible) shown[count++] = box;
    l.numTotalCheckBoxes = count;
    if (count == 1) shown[0]->rect.left = kFirstBoxLeft;
    if (count == 2) {
        shown[0]->rect.left = kFirstBoxLeft;
        shown[1]->rect.left = shown[0]->rect.left + shown[0]->rect.width + kLinkBoxGap;
    }
}

// A caption over 16 characters makes the button 612 tall at the top right when three boxes show,
// and otherwise widens it to 3372. With three boxes, the button always sits at the top right with
// top 0.
void PlaceRestoreDefaults(ClassicLayout& l, LeadByteTest isLeadByte) {
    ControlView& rd = l.restoreDefaults;
    const bool threeBoxes = l.numTotalCheckBoxes == 3;
    if (LongerThan(rd.caption, 16, isLeadByte)) {
        if (threeBoxes) {
            rd.rect.left = kRestoreDefaultsTopRightLeft;
            rd.rect.top = 0;
            rd.rect.height = 612;
        } else {
            rd.rect.width = 3372;
        }
    }
    if (threeBoxes) {
        rd.rect.left = kRestoreDefaultsTopRightLeft;
        rd.rect.top = 0;
    }
}

// Mode 2 locks the drive and folder choice, then falls through to mode 1's caption. Mode 3 also
// shows the previous folder and hides Restore Defaults. Any other mode changes nothing.
void ApplyUpgradeMode(ClassicLayout& l, const ClassicLayoutInput& in) {
    const std::string& found = in.foundProgramName;
    switch (in.settings.upgradeFolderMode) {
    case 2:
        l.drive.enabled = false;
        l.folders.enabled = false;
        l.text1Locked = true;
        [[fallthrough]];
    case 1:
        l.instructions.caption = in.message(48) + " " + found + " " + in.message(49);
        break;
    case 3:
        l.instructions.caption =
            in.run.languageBase == kEnglish
                ? "This wizard found " + found +
                      " on your computer in the following folder. It will be upgraded."
                : in.message(48) + " " + found + ". " + in.message(50);
        l.drive.enabled = false;
        l.folders.enabled = false;
        l.text1Locked = true;
        l.showPreviousFolder = true;
        l.hideRestoreDefaults = true;
        break;
    default:
        break;
    }
}

} // namespace

ClassicLayout LayoutClassicWindow(const ClassicLayoutInput& in) {
    const SetupSettings& s = in.settings;
    const int16_t language = in.run.languageBase;
    ClassicLayout l = Design();

    // Only language bases 800 to 1200 get fonts adapted.
    l.adaptLanguageFonts = language >= 800 && language <= 1200;
    if (language == kChineseTraditional) {
        l.instructions.points = 12;
        for (ControlView* label : {&l.driveLabel, &l.folderLabel, &l.selectedLabel})
            label->points = 10;
    }

    // Language 1200 puts message 3 before the name; all others put it after.
    l.programTitle.caption =
        language == 1200 ? in.message(3) + " " + s.name : s.name + " " + in.message(3);
    l.instructions.caption = Instructions(in);
    l.caption = ProductTitle(s) + " " + in.message(2);
    l.driveLabel.caption = in.message(7);
    l.folderLabel.caption = in.message(8);
    l.selectedLabel.caption = in.message(9);
    l.installNow.caption = in.message(10);
    l.cancel.caption = in.message(11);
    l.restoreDefaults.caption = in.message(15);
    l.programs.caption = in.message(12);
    l.startMenu.caption = in.message(13);
    l.desktop.caption = in.message(14);
    l.currentUser.caption = in.message(81);
    l.allUsers.caption = in.message(82);

    // Only an exact "ALL" or "USER" shows a box, checked, and grows the form to fit it.
    if (in.linkScope == "ALL" || in.linkScope == "USER") {
        ControlView& box = in.linkScope == "ALL" ? l.allUsers : l.currentUser;
        box.visible = true;
        box.checked = true;
        l.formHeight += kScopeBoxGrowth;
    }

    // Other languages get shorter instructions, so the controls below move up by the same amount
    // and the form shrinks.
    if (language != kEnglish) {
        l.instructions.rect.height -= kOtherLanguageShift;
        for (ControlView* c : {&l.frame, &l.driveLabel, &l.folderLabel, &l.selectedLabel, &l.drive,
                               &l.folders, &l.text1, &l.installNow, &l.cancel, &l.programs,
                               &l.startMenu, &l.desktop, &l.restoreDefaults})
            Shift(*c, kOtherLanguageShift);
        l.formHeight -= kOtherLanguageShorterForm;
        Shift(l.allUsers, kOtherLanguageScopeShift);
        Shift(l.currentUser, kOtherLanguageScopeShift);
    }

    if (language == kGerman) l.restoreDefaults.rect.height = 472;
    // One caption that is too long makes all three boxes tall, so they stay level.
    if (LongerThan(l.programs.caption, 22, in.isLeadByte) ||
        LongerThan(l.startMenu.caption, 19, in.isLeadByte) ||
        LongerThan(l.desktop.caption, 15, in.isLeadByte)) {
        for (ControlView* box : {&l.programs, &l.startMenu, &l.desktop})
            box->rect.height = kTallLinkBoxHeight;
    }

    // Visibility is set before PlaceLinkBoxes, which counts only shown boxes.
    l.programs.visible = s.programsCheckVisible;
    l.startMenu.visible = s.startMenuCheckVisible;
    l.desktop.visible = s.desktopCheckVisible;
    l.programs.checked = s.programsCheckValue;
    l.startMenu.checked = s.startMenuCheckValue;
    l.desktop.checked = s.desktopCheckValue;
    PlaceLinkBoxes(l);
    PlaceRestoreDefaults(l, in.isLeadByte);

    // Only a patch install applies the upgrade folder mode.
    if (in.run.installType == kTypePatch) ApplyUpgradeMode(l, in);
    return l;
}

} // namespace qvl
