/*
 * Assembles one installation run. The constructor wires the loaded definition, the program's
 * shared state, the machine facts and this object's own services into one pipeline context, and
 * Run hands that context with the stage steps to the install pipeline. Afterwards, RestartNeeded
 * reads the undo journal that the context was given.
 */
#include "setup/startup/win32/install_run.h"

#include "setup/startup/win32/setup_program.h"
#include "setup/startup/win32/startup_data.h"
#include "setup/startup/win32/system_calls.h"
#include "setup/startup/win32/system_folders.h"

#include <variant>

namespace qvl::win32 {

namespace {

MachineFacts MachineFactsOf(const PlatformInfo& platform, const RunState& state) {
    MachineFacts machine;
    machine.osMajor = static_cast<uint32_t>(platform.osMajor);
    machine.osMinor = static_cast<uint32_t>(platform.osMinor);
    machine.osBuild = static_cast<uint32_t>(platform.osBuild);
    machine.platformId = static_cast<uint32_t>(platform.platformId);
    machine.servicePackText = platform.servicePackText;
    machine.servicePackMajor = platform.servicePackMajor;
    machine.servicePackMinor = platform.servicePackMinor;
    machine.is64BitWindows = platform.is64BitWindows;
    // The 32-bit system folder is taken as the Windows folder plus "\SysWOW64", and is filled in
    // only on 64-bit Windows.
    if (platform.is64BitWindows) machine.systemWow64Folder = state.windowsFolder + "\\SysWOW64";
    machine.runtimeLibraryVersion = "-1"; // this program needs no separate runtime library
    return machine;
}

} // namespace

// The context holds references to this object's log, journal and services, so it is only usable
// while this InstallRun lives.
InstallRun::InstallRun(InstallObserver& observer, const LinkCheckBoxes& boxes)
    : boxes_(boxes),
      context_{Data().settings,
               Data().items,
               Data().lines,
               Program().state,
               Program().install,
               &Program().previousInstall,
               &Data().platform,
               MachineFactsOf(Data().platform, Program().state),
               {},
               {},
               {},
               log_,
               journal_,
               {files_, outputs_, registry_, registryHelpers_, redirection_, resources_,
                privateFolders_, shellNotify_, clock_},
               observer},
      stages_({{versions_, components_, restart_}, shell_, links_, reader_, sizes_, calendar_},
              boxes_) {
    const SetupSettings& settings = Data().settings;
    // The registry view follows the settings' two 64-bit choices and whether Windows is 64-bit,
    // and the install view is selected before any step runs.
    registryHelpers_.SetPolicy(
        {settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    registryHelpers_.SelectInstallRegistryView();
    context_.paths.ownFolder = FolderOf(OwnExePath());
    context_.flags.progressShown = settings.showProgressBar;
}

InstallOutcome InstallRun::Run(bool wizardLoaded) {
    return RunInstallPipeline(context_, stages_.Steps(), wizardLoaded);
}

bool InstallRun::RestartNeeded() const {
    // A restart is needed when any journal entry is a file parked for restart; an empty journal
    // needs none.
    for (const undo::Entry& entry : journal_.Entries())
        if (std::holds_alternative<undo::FileParkedForRestart>(entry)) return true;
    return false;
}

} // namespace qvl::win32
