#pragma once
// Which window start-up ends in, once the classic window's state is loaded.

#include <functional>
#include <string>
#include <string_view>

#include "setup/base/report.h"
#include "setup/base/run_state.h"

namespace qvl {

enum class WindowChoice {
    PatchWindow,       // show the patch window
    SilentPatch,       // the silent driver works the patch window
    SilentUpgrade,     // the silent driver works the classic window (declared with upgrade support)
    SilentUpgradeOnly, // the same for a package declared as upgrade only
    QuietInstall,      // /QUIET: a plain or first install, driven like an upgrade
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

// Decides the window and converts state.installType for upgrades.
WindowChoice DecideWindow(RunState& state, const WindowDecisionInput& input);

inline constexpr int kMessageNoPreviousInstall = 52; // "No previous installation ..."
inline constexpr const char* kNoPreviousInstallReturnText =
    "No previous installation could be found to upgrade.  This installation is an upgrade for "
    "prior versions.  One of these prior versions could not be found on your computer and so "
    "thus there is nothing to upgrade.";

// What start-up does with the choice in this build. The windows are not part of it yet, so
// the program ends where one would show; an upgrade with nothing to upgrade says so first.
Outcome StartupOutcome(WindowChoice choice);

} // namespace qvl
