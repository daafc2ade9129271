#pragma once
// What the patch window shows when it loads: its captions, whether there is anything to patch,
// and the texts that say what will be patched.

#include "setup/startup/run_state.h"

#include <functional>
#include <string>

namespace qvl {

using PatchMessageLookup = std::function<std::string(int)>;

struct PatchWindowFacts {
    std::string displayName;      // NAME + VERSION
    std::string foundProgramName; // the program the search found; empty when none
    bool alreadyApplied = false;  // this patch's Add/Remove Programs entry exists
    bool hasUninstaller = false;  // the patch can be removed on its own
    std::string patchInfo;        // PATCHINFO
    int16_t languageBase = 100;
    SilentLevel silentLevel = SilentLevel::Interactive;
};

struct PatchWindowView {
    std::string caption;          // the window and lblPatchTitle
    std::string descriptionTitle; // lblPatchDescriptionTitle
    bool descriptionTitleShown = true;
    bool descriptionTitleUnderlined = true;
    std::string info;         // lblPatchInfo
    std::string instructions; // lblPatchInstructions
    bool infoShown = true;
    std::string cancelCaption, nextCaption;
    bool nextShown = true;
    bool cancelInNextsPlace = false; // only Cancel is offered
    bool widerButtons = false;       // LanguageBase 200 to 700
    // Nothing to patch (or patched already) in a silent run: the program ends.
    bool endsSilently = false;
};

PatchWindowView PatchWindowOnLoad(const PatchWindowFacts& facts, const PatchMessageLookup& message);

} // namespace qvl
