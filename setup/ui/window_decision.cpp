/*
 * Picks the window start-up ends in and, for packages that support upgrades, converts
 * state.installType once it is known whether an earlier installation exists. The steps run in a
 * fixed order: a declared patch returns first, then the upgrade conversion, the diagnostic check,
 * the interactive GUI choice and last the silent paths. StartupOutcome maps a choice to the
 * program's end.
 */
#include "setup/ui/window_decision.h"

#include "setup/base/command_line.h"
#include "setup/definition/settings.h"

namespace qvl {

WindowChoice DecideWindow(RunState& state, const WindowDecisionInput& input) {
    const bool interactive = state.silentLevel == SilentLevel::Interactive;
    // A package that is already a patch returns before any search for an earlier install.
    if (state.installType == kTypePatch)
        return interactive ? WindowChoice::PatchWindow : WindowChoice::SilentPatch;

    if (state.installType == kTypeWithUpgrade) {
        // With no finder given, the search counts as not found, so the install proceeds as a plain
        // application.
        const bool found = input.findPreviousInstall && input.findPreviousInstall();
        state.installType = found ? kTypePatch : kTypeApplication;
    } else if (state.installType == kTypeUpgradeOnly) {
        const bool found = input.findPreviousInstall && input.findPreviousInstall();
        if (!found) return WindowChoice::NoPreviousInstall;
        state.installType = kTypePatch;
    }

    // Coming after the conversion, a diagnostic run still leaves installType converted.
    if (IsDiagnosticMode(state.commandArgs)) return WindowChoice::Diagnostic;

    if (interactive) {
        if (!GuiTypeShowsWindow(input.guiType)) return WindowChoice::End;
        return input.guiType == kClassicGuiType ? WindowChoice::Classic : WindowChoice::Wizard;
    }
    // The splash only shows interactively, so only the direct variant drives silently.
    if (input.variant == DecisionVariant::AfterSplash) return WindowChoice::End;
    // For example, declared with-upgrade, silent, and an earlier version found: installType
    // becomes Patch here and SilentUpgrade is returned.
    if (state.installType != kTypePatch)
        return state.quiet ? WindowChoice::QuietInstall : WindowChoice::End;
    if (state.declaredType == kTypeWithUpgrade) return WindowChoice::SilentUpgrade;
    if (state.declaredType == kTypeUpgradeOnly) return WindowChoice::SilentUpgradeOnly;
    return WindowChoice::End;
}

// Every choice but NoPreviousInstall ends plainly; that one ends with message 52 and carries the
// fixed text as the silent return text.
Outcome StartupOutcome(WindowChoice choice) {
    if (choice != WindowChoice::NoPreviousInstall) return Outcome::Ended();
    Report report = Report::Message(kMessageNoPreviousInstall);
    report.silentReturnText = kNoPreviousInstallReturnText;
    return Outcome::Ending(std::move(report));
}

} // namespace qvl
