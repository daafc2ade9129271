/*
 * Chooses the window that start-up ends in from the silent level, install type and GUITYPE, and
 * turns upgrade types into patch or application installs along the way.
 */
#include "setup/startup/window_decision.h"

#include "setup/startup/command_line.h"

namespace qvl {
namespace {

constexpr std::string_view kClassicGuiType = "CLASSIC";

} // namespace

bool GuiTypeShowsWindow(std::string_view guiType) {
    return guiType == "WIZARD1" || guiType == "WIZARD2" || guiType == "WIZARD3" ||
           guiType == kClassicGuiType;
}

WindowChoice DecideWindow(RunState& state, const WindowDecisionInput& input) {
    const bool interactive = state.silentLevel == SilentLevel::Interactive;
    // A declared patch is decided before any upgrade search or diagnostic check.
    if (state.installType == kTypePatch)
        return interactive ? WindowChoice::PatchWindow : WindowChoice::SilentPatch;

    if (state.installType == kTypeWithUpgrade) {
        // Without a search function, nothing counts as found.
        const bool found = input.findPreviousInstall && input.findPreviousInstall();
        state.installType = found ? kTypePatch : kTypeApplication;
    } else if (state.installType == kTypeUpgradeOnly) {
        const bool found = input.findPreviousInstall && input.findPreviousInstall();
        if (!found) return WindowChoice::NoPreviousInstall;
        state.installType = kTypePatch;
    }

    // Checked after the upgrade conversion, so state.installType is already converted when
    // diagnostics end start-up.
    if (IsDiagnosticMode(state.commandArgs)) return WindowChoice::Diagnostic;

    if (interactive) {
        if (!GuiTypeShowsWindow(input.guiType)) return WindowChoice::End;
        return input.guiType == kClassicGuiType ? WindowChoice::Classic : WindowChoice::Wizard;
    }
    // The splash only shows interactively, so only the direct variant drives silently.
    if (input.variant == DecisionVariant::AfterSplash || state.installType != kTypePatch)
        return WindowChoice::End;
    // Silent, declared with upgrade support and a previous install found: installType has become
    // patch, which gives SilentUpgrade. When nothing was found, it became application and the run
    // ended above.
    if (state.declaredType == kTypeWithUpgrade) return WindowChoice::SilentUpgrade;
    if (state.declaredType == kTypeUpgradeOnly) return WindowChoice::SilentUpgradeOnly;
    return WindowChoice::End;
}

} // namespace qvl
