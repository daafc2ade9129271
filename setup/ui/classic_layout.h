#pragma once
// What the classic installer window shows: every caption, where each control
// sits (twips, relative to the window's inside) and which ones are shown,
// enabled or locked. Computed afresh from the design each time, so laying the
// window out again (Restore Defaults) never moves a control twice.

#include <functional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/base/text_length.h"
#include "setup/definition/settings.h"
#include "setup/ui/notice_layout.h"

namespace qvl {

using MessageLookup = std::function<std::string(int)>;

struct ControlView {
    TwipRect rect;
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    int points = 8; // font size
    bool bold = false;
};

struct ClassicLayoutInput {
    const SetupSettings& settings;
    const RunState& run;
    std::string linkScope;        // "ALL", "USER" or empty
    std::string foundProgramName; // the earlier version an upgrade found
    std::string previousFolder;   // its folder
    MessageLookup message;
    LeadByteTest isLeadByte = NoLeadBytes;
};

struct ClassicLayout {
    std::string caption;
    int formWidth = 0, formHeight = 0; // outer size
    ControlView programTitle, instructions, frame;
    ControlView driveLabel, folderLabel, selectedLabel;
    ControlView drive, folders, text1;
    ControlView installNow, cancel, restoreDefaults;
    ControlView programs, startMenu, desktop, allUsers, currentUser;
    bool text1Locked = false;
    bool hideRestoreDefaults = false; // upgrade mode 3 hides it whatever happened before
    bool showPreviousFolder = false;  // upgrade mode 3: drive, list and text show it
    bool adaptLanguageFonts = false;  // language bases 800 to 1200
    int numTotalCheckBoxes = 0;
};

// SetCaptionsandOptions.
ClassicLayout LayoutClassicWindow(const ClassicLayoutInput& input);

// Design values the window and its tests share.
inline constexpr int kClassicFormWidth = 10470;
inline constexpr int kClassicFormHeight = 6195;
inline constexpr int kScopeBoxGrowth = 400;
inline constexpr int kScopeBoxTop = 5680;
inline constexpr int kOtherLanguageShift = 360;
inline constexpr int kOtherLanguageShorterForm = 260;
inline constexpr int kOtherLanguageScopeShift = 250;
inline constexpr int kRestoreDefaultsTopRightLeft = 6940;

} // namespace qvl
