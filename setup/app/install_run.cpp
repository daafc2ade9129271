/*
 * Builds and runs one install over the Win32 services, plus the free helpers the windows call
 * around it. The constructor gathers the startup data, the program's state and one instance of
 * each platform service into an InstallContext and an InstallStages list. Run hands both to the
 * pipeline, and RestartNeeded reads the undo journal that the run filled. The free functions each
 * build a short-lived Win32Registry with the same three-flag 64-bit policy, so they work without
 * an InstallRun. They check for an existing install, find a previous one, finish after success, or
 * open the program after a silent install.
 */
#include "setup/app/install_run.h"

#include "setup/app/machine_facts.h"
#include "setup/app/system_calls.h"
#include "setup/app/system_folders.h"

#include "setup/steps/already_installed.h"
#include "setup/steps/previous_install.h"

#include <variant>

namespace qvl::win32 {

// Members are built in declaration order, not in the order of this list. log_, journal_ and every
// service are declared before context_, so they already exist when context_ stores them, and
// stages_ comes last. stages_ receives the boxes_ member copy rather than the parameter, so it
// stays valid for as long as the run does.
InstallRun::InstallRun(SetupProgram& program, StartupData& data, InstallObserver& observer,
                       const LinkCheckBoxes& boxes)
    : program_(program),
      boxes_(boxes), context_{data.settings,
                              data.items,
                              data.lines,
                              program.state,
                              program.install,
                              &program.previousInstall,
                              &data.platform,
                              MachineFactsOf(data.platform, program.state),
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
    const SetupSettings& settings = data.settings;
    // The policy is set after context_ and stages_ were built, so their references to
    // registryHelpers_ only see the policy from here on, which is before any Run.
    registryHelpers_.SetPolicy(
        {settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    // This runs after SetPolicy, so the view is chosen under the policy just set.
    registryHelpers_.SelectInstallRegistryView();
    context_.paths.ownFolder = FolderOf(OwnExePath());
    context_.flags.progressShown = settings.showProgressBar;
}

InstallOutcome InstallRun::Run(bool wizardLoaded) {
    // The whole install happens in RunInstallPipeline. wizardLoaded is passed through unchanged.
    return RunInstallPipeline(context_, stages_.Steps(), wizardLoaded);
}

bool InstallRun::RestartNeeded() const {
    // This returns on the first FileParkedForRestart entry. An empty journal, as before Run or
    // when nothing was parked, gives false.
    for (const undo::Entry& entry : journal_.Entries())
        if (std::holds_alternative<undo::FileParkedForRestart>(entry)) return true;
    return false;
}

namespace {

OpenInputs OpenInputsOf(const RunState& state, const SetupSettings& settings,
                        const PlatformInfo& platform) {
    // osMajor is narrowed to uint32_t here for OpenInputs.
    return {settings, state, static_cast<uint32_t>(platform.osMajor), platform.is64BitWindows};
}

} // namespace

void CheckAlreadyInstalledOrEnd(SetupProgram& program, const SetupSettings& settings) {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    // A refusal is passed to program.Follow as an ending outcome. When there is none, the function
    // returns and the caller goes on.
    if (std::optional<Report> refusal =
            CheckAlreadyInstalled(helpers, settings, program.state, Is64BitWindows()))
        program.Follow(Outcome::Ending(*refusal));
}

bool FindPreviousInstallOfProgram(SetupProgram& program, const SetupSettings& settings) {
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    helpers.SetPolicy({settings.installAs64Bit, settings.processRegistryAs64Bit, Is64BitWindows()});
    FileSystem& files = program.source.Files();
    // Each call overwrites program.previousInstall, including with a not-found result.
    program.previousInstall =
        FindPreviousInstall(helpers, files, settings.upgradeList, program.state.installScope);
    return program.previousInstall.Found();
}

void FinishAfterInstall(SetupProgram& program, const SetupSettings& settings,
                        const PlatformInfo& platform, const FinishingChoices& choices) {
    const FinishingPlan plan = PlanFinishing(settings, choices);
    // The order is closing message, then restart request, then program, then README.
    if (plan.closingMessage) program.Show(*plan.closingMessage);
    if (plan.restart) RestartComputer(platform.IsNt());
    FileSystem& files = program.source.Files();
    Win32ProgramStarter starter;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    const OpenServices services{files, starter, helpers};
    // OpenProgram and OpenReadme each get their own freshly built inputs from the same state.
    if (plan.openProgram) OpenProgram(services, OpenInputsOf(program.state, settings, platform));
    if (plan.openReadme) OpenReadme(services, OpenInputsOf(program.state, settings, platform));
}

void OpenProgramAfterSilentInstall(SetupProgram& program, const SetupSettings& settings,
                                   const PlatformInfo& platform) {
    const RunState& state = program.state;
    // It stops here unless OpensProgramWithoutWindow allows an open for this state.
    if (!OpensProgramWithoutWindow(settings, state)) return;
    FileSystem& files = program.source.Files();
    Win32ProgramStarter starter;
    Win32Registry registry;
    RegistryHelpers helpers(registry);
    OpenProgram({files, starter, helpers}, OpenInputsOf(state, settings, platform));
}

} // namespace qvl::win32
