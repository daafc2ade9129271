#include "setup/ui/patch_window.h"

#include "setup/startup/text.h"

namespace qvl {

namespace {

// Only the reason is left, and Cancel.
void NothingToDo(PatchWindowView& view, const std::string& reason) {
    view.descriptionTitle = reason;
    view.descriptionTitleShown = true;
    view.descriptionTitleUnderlined = false;
    view.infoShown = false;
    view.nextShown = false;
    view.cancelInNextsPlace = true;
}

} // namespace

PatchWindowView PatchWindowOnLoad(const PatchWindowFacts& facts,
                                  const PatchMessageLookup& message) {
    PatchWindowView view;
    view.caption = facts.displayName;
    view.descriptionTitle = message(60);
    view.cancelCaption = message(11);
    view.nextCaption = message(61) + " ->";
    view.widerButtons = facts.languageBase >= 200 && facts.languageBase <= 700;
    const bool silent = facts.silentLevel != SilentLevel::Interactive;

    if (facts.alreadyApplied) {
        view.endsSilently = silent;
        NothingToDo(view, message(54));
        return view;
    }
    if (facts.foundProgramName.empty()) {
        view.endsSilently = silent;
        NothingToDo(view, message(55));
        return view;
    }
    const std::string text = message(58) + " " + facts.foundProgramName + ".  " +
                             message(facts.hasUninstaller ? 56 : 57);
    if (!text::Trim(facts.patchInfo).empty()) {
        view.info = facts.patchInfo;
        view.instructions = text;
    } else {
        view.descriptionTitleShown = false;
        view.info = text;
    }
    return view;
}

} // namespace qvl
