#pragma once
// InstSuccess: the classic window's last word after a successful install. Its texts, which of
// its boxes show, its layout, and whether it is shown at all.

#include <cstdint>
#include <functional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/definition/settings.h"
#include "setup/steps/finishing.h"
#include "setup/ui/notice_layout.h"

namespace qvl {

enum class AfterInstall {
    SuccessWindow, // shown modally; its OK carries out the user's choices
    OpenProgram,   // a silent run that needs no restart opens the product's program
    Nothing,
};

AfterInstall ChooseAfterInstall(const SetupSettings& settings, const RunState& run);

struct InstallSuccessView {
    std::string caption;                // message 30
    std::string label;                  // lblInstallSuccess
    bool labelLacksPlaceholder = false; // an "Error!!" box comes first
    std::string ok;                     // cmdOK, message 33
    bool openProgramShown = false, openProgramChecked = false;
    std::string openProgramCaption;
    bool readmeShown = false, readmeChecked = false;
    std::string readmeCaption; // message 63
    bool restartShown = false; // lblRestartTitle and chkRestartNo instead of the open boxes
    std::string restartTitle;  // message 47
    std::string restartNo;     // message 41
};

InstallSuccessView PresentInstallSuccess(const SetupSettings& settings, int16_t languageBase,
                                         const std::function<std::string(int)>& message);

struct InstallSuccessLayout {
    TwipRect label, openProgram, readme, restartTitle, restartNo, ok;
    int formWidth = 0, formHeight = 0; // outer size
};

inline constexpr int kSuccessLabelWidth = 5760;
// Without any box the window is this tall, its OK where the boxes would stand.
inline constexpr int kSuccessBareHeight = 2580;

// The heights are the word-wrapped heights of the two labels at kSuccessLabelWidth, in twips.
InstallSuccessLayout LayoutInstallSuccess(const InstallSuccessView& view, int labelHeight,
                                          int restartTitleHeight);

// The boxes as the user left them, for the finishing actions.
FinishingChoices SuccessChoices(const InstallSuccessView& view, bool openProgramChecked,
                                bool readmeChecked, bool restartNoChecked);

} // namespace qvl
