/*
 * Decides what follows a finished install and builds the success window's texts, options and
 * layout. ChooseAfterInstall picks the success window, opening the program or nothing.
 * PresentInstallSuccess fills the view, taking the box states from MakeFinishOptions.
 * LayoutInstallSuccess places the controls from that view and from heights the caller measures.
 * SuccessChoices turns the box states read back from the window into FinishingChoices.
 */
#include "setup/ui/install_success.h"

#include <algorithm>

#include "setup/base/command_line.h"
#include "setup/ui/wizard_captions.h"

namespace qvl {

namespace {

constexpr int16_t kRussian = 1200;
constexpr int kMargin = 240;
constexpr int kLabelMinHeight = 720;
constexpr int kBoxHeight = 300, kBoxGap = 60;
constexpr int kOkWidth = 1500, kOkHeight = 420;
// Below OK: the bottom margin and the window's caption and frame.
constexpr int kBelowOk = kSuccessBareHeight - (kMargin + kLabelMinHeight + kMargin) - kOkHeight;

// Russian puts the product where "..." stands in message 31.
std::string SuccessLabel(const std::string& product, const std::string& done, int16_t languageBase,
                         bool& lacksPlaceholder) {
    // Outside Russian the product simply comes before message 31, separated by a blank.
    if (languageBase != kRussian) return product + " " + done;
    const size_t at = done.find("...");
    // Without "...", the flag is set and the plain order is used instead.
    if (at == std::string::npos) {
        lacksPlaceholder = true;
        return product + " " + done;
    }
    // Drops the character before "..." and the character after it, then joins with single blanks.
    // For "Setup of ... done" (at 9), before is "Setup of" and after is "done", giving "Setup of
    // Product done". A trailing "..." leaves a final blank.
    const std::string before = at > 0 ? done.substr(0, at - 1) : std::string();
    const std::string after = done.size() > at + 4 ? done.substr(at + 4) : std::string();
    return before + " " + product + " " + after;
}

} // namespace

AfterInstall ChooseAfterInstall(const SetupSettings& settings, const RunState& run) {
    // /QUIET promises no window at all, and its caller reads the restart from the exit code.
    if (run.quiet) return AfterInstall::Nothing;
    // The window is wanted only with the setting on and /NOINSTSUCCESSMSG absent.
    const bool windowWanted =
        settings.showSuccessful && !HasSwitch(run.commandArgs, "/NOINSTSUCCESSMSG");
    // Interactive runs, and runs with reboot 1, decide by the window alone. Other silent runs may
    // open the program without any window, as OpensProgramWithoutWindow says.
    if (run.silentLevel == SilentLevel::Interactive || settings.reboot == 1)
        return windowWanted ? AfterInstall::SuccessWindow : AfterInstall::Nothing;
    return OpensProgramWithoutWindow(settings, run) ? AfterInstall::OpenProgram
                                                    : AfterInstall::Nothing;
}

InstallSuccessView PresentInstallSuccess(const SetupSettings& settings, int16_t languageBase,
                                         const std::function<std::string(int)>& message) {
    InstallSuccessView view;
    view.caption = message(30);
    view.ok = message(33);
    // Name and version are joined with nothing between them.
    view.label = SuccessLabel(settings.name + settings.version, message(31), languageBase,
                              view.labelLacksPlaceholder);
    FinishOptionsInput input;
    input.languageBase = languageBase;
    input.name = settings.name;
    input.openProgram = settings.openProgram;
    input.openReadme = settings.openReadme;
    input.openProgramChecked = settings.openProgramChecked;
    input.openReadmeChecked = settings.openReadmeChecked;
    input.reboot = settings.reboot;
    const FinishOptions options = MakeFinishOptions(input, message);
    view.openProgramShown = options.openProgramShown;
    view.openProgramChecked = options.openProgramChecked;
    view.openProgramCaption = options.openProgramCaption;
    view.readmeShown = options.readmeShown;
    view.readmeChecked = options.readmeChecked;
    // The readme caption always comes from message 63; the restart texts come from messages 47 and
    // 41.
    view.readmeCaption = message(63);
    view.restartShown = options.restartShown;
    view.restartTitle = message(47);
    view.restartNo = message(41);
    return view;
}

InstallSuccessLayout LayoutInstallSuccess(const InstallSuccessView& view, int labelHeight,
                                          int restartTitleHeight) {
    InstallSuccessLayout layout;
    layout.formWidth = kMargin + kSuccessLabelWidth + kMargin + 120;
    // The label never gets less than 720 twips, so a short text leaves the bare window's height
    // unchanged.
    const int labelHeightShown = std::max(labelHeight, kLabelMinHeight);
    layout.label = {kMargin, kMargin, kSuccessLabelWidth, labelHeightShown};
    int top = kMargin + labelHeightShown + kMargin;
    const int boxLeft = kMargin + 120, boxWidth = kSuccessLabelWidth - 120;
    // The restart choice takes the place of the open and readme boxes, which get no rectangle even
    // when their shown flags are set. It adds the title height, 120, a 300-twip box and a 240
    // margin.
    if (view.restartShown) {
        layout.restartTitle = {kMargin, top, kSuccessLabelWidth, restartTitleHeight};
        top += restartTitleHeight + 120;
        layout.restartNo = {boxLeft, top, boxWidth, kBoxHeight};
        top += kBoxHeight + kMargin;
    } else {
        // The hidden boxes take no room: OK moves up to where they would stand.
        if (view.openProgramShown) {
            layout.openProgram = {boxLeft, top, boxWidth, kBoxHeight};
            top += kBoxHeight + kBoxGap;
        }
        if (view.readmeShown) {
            layout.readme = {boxLeft, top, boxWidth, kBoxHeight};
            top += kBoxHeight + kBoxGap;
        }
        // Each shown box adds 300 plus a 60 gap, and the last gap grows to the 240 margin. With
        // the minimum label and both boxes: 1200, then 1560, then 1920, plus 180 puts OK at 2100.
        if (view.openProgramShown || view.readmeShown) top += kMargin - kBoxGap;
    }
    // OK is centred in a form 120 twips wider than the label and its two margins.
    layout.ok = {(layout.formWidth - kOkWidth) / 2, top, kOkWidth, kOkHeight};
    layout.formHeight = top + kOkHeight + kBelowOk;
    return layout;
}

FinishingChoices SuccessChoices(const InstallSuccessView& view, bool openProgramChecked,
                                bool readmeChecked, bool restartNoChecked) {
    // The shown flags come from the view, while the checked states are the window's, copied even
    // for hidden boxes.
    FinishingChoices choices;
    choices.restartBoxShown = view.restartShown;
    choices.doNotRestartChecked = restartNoChecked;
    choices.openProgramShown = view.openProgramShown;
    choices.openProgramChecked = openProgramChecked;
    choices.readmeShown = view.readmeShown;
    choices.readmeChecked = readmeChecked;
    return choices;
}

} // namespace qvl
