/*
 * Decides whether this product version already has an Uninstall entry, so setup can refuse to
 * reinstall it. CheckAlreadyInstalled probes the normal registry view and, on 64-bit Windows, the
 * 64-bit view through FoundInView. It always selects the install view again before answering.
 */
#include "setup/steps/already_installed.h"

#include "setup/base/command_line.h"
#include "setup/platform/registry.h"
#include "setup/steps/previous_install.h"

#include <string>

namespace qvl {

namespace {

// Tests (and with "/CLEAR" first deletes) the entry in the selected view.
bool FoundInView(RegistryHelpers& registry, const std::string& name, const RunState& run) {
    // kUninstallKey without its last character, so DeleteKey is given the parent key and the entry
    // name separately.
    const std::string parent(kUninstallKey, std::char_traits<char>::length(kUninstallKey) - 1);
    if (HasSwitch(run.commandArgs, "/CLEAR")) {
        registry.DeleteKey(regroot::kCurrentUser, parent, name);
        registry.DeleteKey(regroot::kLocalMachine, parent, name);
    }
    const std::string key = kUninstallKey + name;
    // Install scope 2 (the scope whose entry is written under HKEY_CURRENT_USER) skips
    // HKEY_LOCAL_MACHINE; the current user's key is checked in every scope.
    if (run.installScope != 2 && registry.KeyExists(regroot::kLocalMachine, key)) return true;
    return registry.KeyExists(regroot::kCurrentUser, key);
}

} // namespace

std::optional<Report> CheckAlreadyInstalled(RegistryHelpers& registry,
                                            const SetupSettings& settings, const RunState& run,
                                            bool is64BitWindows) {
    const std::string displayName = settings.name + settings.version;
    registry.SelectNormalRegistryView();
    bool found = FoundInView(registry, displayName, run);
    if (!found && is64BitWindows) {
        registry.Select64BitRegistryView();
        found = FoundInView(registry, displayName, run);
    }
    registry.SelectInstallRegistryView();
    if (!found) return std::nullopt;
    Report report = Report::Notice(kAlreadyInstalledText);
    report.silentReturnText = kAlreadyInstalledReturnText;
    return report;
}

} // namespace qvl
