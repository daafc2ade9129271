#pragma once
// The wizard's texts: captions of every page, the folder label, the button
// captions of each look, and the fixed information texts.

#include "setup/ui/classic_window.h"
#include "setup/ui/install_dialogs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/base/text_length.h"
#include "setup/ui/wizard_style.h"

namespace qvl {

using MessageLookup = std::function<std::string(int number)>;

struct UpgradeCaptionInput {
    bool isUpgrade = false; // install type Patch while the declared type is not
    int16_t folderMode = 1; // UPGRADEFOLDERMODE
    std::string foundName;  // the earlier version's name
};

struct WizardCaptionInput {
    int16_t languageBase = 100;
    std::string name, version; // NAME and VERSION (with its own leading blank)
    bool wizard3Family = false;
    UpgradeCaptionInput upgrade;
};

struct WizardCaptions {
    std::string windowCaption;
    std::string mainTitle;
    bool mainTitleSmallType = false; // 12-point instead of the title's usual size
    std::string mainInstructions, moreInstructions;
    std::string changeLink;
    bool changeLinkShown = true;
    bool showPreviousFolder = false; // the label shows the earlier installation's folder
    std::string programs, startMenu, desktop, currentUser, allUsers;
    std::string agree, disagree;
    std::string restartLabel, rebootBox, readmeBox;
};

WizardCaptions MakeWizardCaptions(const WizardCaptionInput& input, const MessageLookup& message);

// What lblInstallPath shows for a folder: a "Documents and Settings" path is shortened.
std::string ShortenFolderLabel(const std::string& folder);

struct ButtonCaptions {
    std::string next, back, cancel, ok;
};
// scale: the layout scale (arrows are longer at scale 0).
ButtonCaptions MakeButtonCaptions(const WizardStyle& style, int scale,
                                  const MessageLookup& message);

// The access key of each caption (Alt + the letter clicks the button): the first letter or
// digit of the caption not taken by an earlier one; npos when there is none (captions in
// scripts without Latin letters). The second byte of a double-byte character is never one.
std::vector<size_t> ChooseAccessKeys(const std::vector<std::string>& captions,
                                     LeadByteTest isLeadByte);

std::string AgreementTitle(const WizardCaptionInput& input, const MessageLookup& message);
// Two lines: "Installing <name>" and "Please wait..." (with its leading blank).
std::string ProgressTitle(const std::string& name, const MessageLookup& message);

struct FinishTitle {
    std::string text;
    bool messageLacksPlaceholder = false; // shown as "Error!!" before the page
};
FinishTitle MakeFinishTitle(const WizardCaptionInput& input, const MessageLookup& message);

struct FinishOptionsInput {
    int16_t languageBase = 100;
    std::string name;
    std::string openProgram, openReadme; // OPENPROGRAM, OPENREADME
    bool openProgramChecked = true, openReadmeChecked = true;
    int16_t reboot = 0; // REBOOT
};

struct FinishOptions {
    bool openProgramShown = false, openProgramChecked = false;
    std::string openProgramCaption;
    bool readmeShown = false, readmeChecked = false;
    bool restartShown = false; // lblRestart and chkReboot
};
FinishOptions MakeFinishOptions(const FinishOptionsInput& input, const MessageLookup& message);

// The About notice, Alt+F11 and Alt+F12 and the non-administrator warning are
// the classic window's (classic_window.h, install_dialogs.h).

// How much longer the progress page stays after an install that took elapsedMs, so that
// it is seen; progressBar adds a last step and one more second.
int ExtraDisplayMilliseconds(int elapsedMs, bool animationOn, bool progressBar);

} // namespace qvl
