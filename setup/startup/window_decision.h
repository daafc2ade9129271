#pragma once
// Which window start-up ends in, once the classic window's state is loaded.

#include <functional>
#include <string>
#include <string_view>

#include "setup/startup/run_state.h"

namespace qvl {

enum class WindowChoice {
    PatchWindow,       // show the patch window
    SilentPatch,       // the silent driver works the patch window
    SilentUpgrade,     // the silent driver works the classic window (declared with upgrade support)
    SilentUpgradeOnly, // the same for a package declared as upgrade only
    NoPreviousInstall, // an upgrade with nothing to upgrade: report and end
    Diagnostic,        // write and show the log, then end
    Wizard,
    Classic,
    End, // nothing to show: end the program
};

enum class DecisionVariant { Direct, AfterSplash };

struct WindowDecisionInput {
    DecisionVariant variant = DecisionVariant::Direct;
    std::string guiType; // the GUITYPE setting
    // Looks for an earlier installation of the product; true when found.
    std::function<bool()> findPreviousInstall;
};

// GUITYPE values (as stored) that show a window when setup runs interactively.
bool GuiTypeShowsWindow(std::string_view guiType);

// Decides the window and converts state.installType for upgrades.
WindowChoice DecideWindow(RunState& state, const WindowDecisionInput& input);

} // namespace qvl
