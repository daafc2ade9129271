#include "setup/app/install_run.h"

#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/app/system_calls.h"
#include "setup/app/system_folders.h"

#include "setup/steps/already_installed.h"
#include "setup/steps/previous_install.h"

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
    if (platform.is64BitWindows) machine.systemWow64Folder = state.windowsFolder + "\\SysWOW64";
    machine.runtimeLibraryVersion = "-1"; // this program needs no separate runtime library
    return machine;
}

} // namespace

InstallRun::InstallRun(InstallObserver& observer, const LinkCheckBoxes& boxes)
    : boxes_(boxes), context_{Data().settings,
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
                              {files_, outputs_, registry_, registryHelpers_, redirection_,
                               resources_, privateFolders_, shellNotify_, clock_},
                              observer},
      stages_({{versions_, components_, restart_},
               shell_,
               links_,
               reader_,
               sizes_,
               calendar_,
               {runner_, starter_, waiting_, processes_, restore_, manifests_}},
              boxes_) {
    const SetupSettings& settings = Data().settings;
    registryHelpers_.SetPolicy(
        {settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    registryHelpers_.SelectInstallRegistryView();
    context_.paths.ownFolder = FolderOf(OwnExePath());
    context_.flags.progressShown = settings.showProgressBar;
}

InstallOutcome InstallRun::Run(bool wizardLoaded) {
    CheckAlreadyInstalledOrEnd();
    return RunInstallPipeline(context_, stages_.Steps(), wizardLoaded);
}

bool InstallRun::RestartNeeded() const {
    for (const undo::Entry& entry : journal_.Entries())
        if (std::holds_alternative<undo::FileParkedForRestart>(entry)) return true;
    return false;
}

namespace {

OpenInputs OpenInputsOfProgram() {
    const PlatformInfo& platform = Data().platform;
    return {Data().settings, Program().state, static_cast<uint32_t>(platform.osMajor),
            platform.is64BitWindows};
}

} // namespace

void CheckAlreadyInstalledOrEnd() {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    const SetupSettings& settings = Data().settings;
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    if (std::optional<Report> refusal =
            CheckAlreadyInstalled(helpers, settings, Program().state, Is64BitWindows()))
        Program().Follow(Outcome::Ending(*refusal));
}

bool FindPreviousInstallOfProgram() {
    const SetupSettings& settings = Data().settings;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    Win32FileSystem files;
    SetupProgram& program = Program();
    program.previousInstall =
        FindPreviousInstall(helpers, files, settings.upgradeList, program.state.installScope);
    return program.previousInstall.Found();
}

void FinishAfterInstall(const FinishingChoices& choices) {
    const FinishingPlan plan = PlanFinishing(Data().settings, choices);
    if (plan.closingMessage) Program().Show(*plan.closingMessage);
    if (plan.restart) RestartComputer(Data().platform.IsNt());
    Win32FileSystem files;
    Win32ProgramStarter starter;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    const OpenServices services{files, starter, helpers};
    if (plan.openProgram) OpenProgram(services, OpenInputsOfProgram());
    if (plan.openReadme) OpenReadme(services, OpenInputsOfProgram());
}

void OpenProgramAfterSilentInstall() {
    if (!OpensProgramWithoutWindow(Data().settings, Program().state)) return;
    Win32FileSystem files;
    Win32ProgramStarter starter;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    OpenProgram({files, starter, helpers}, OpenInputsOfProgram());
}

} // namespace qvl::win32
