#include "setup/app/install_host.h"

#include <windows.h>

#include "setup/environment/install_disk_space.h"
#include "setup/engine/rollback.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/base/text.h"
#include "setup/base/command_line.h"
#include "setup/steps/link_scope.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/install_folder.h"
#include "setup/app/install_run.h"
#include "setup/app/lifecycle_windows.h"
#include "setup/app/setup_program.h"
#include "setup/app/startup_data.h"
#include "setup/app/startup_sequence.h"

namespace qvl::win32 {

namespace {

constexpr const char* kCriticalErrorText =
    "Error: A critical error occurred which prevents this program from installing.";
constexpr const char* kCriticalErrorReturnText =
    "A critical error occurred which prevents this program from installing.";

bool Silent() {
    return Program().state.silentLevel != SilentLevel::Interactive;
}

// The window's observer, with the notices shown the program's way (at the
// very silent level their return text goes to the return-error file).
class ProgramObserver final : public InstallObserver {
  public:
    explicit ProgramObserver(InstallRequestView& view) : view_(view) {}
    void UpdateProgress() override { view_.UpdateProgress(); }
    void PumpEvents() override { view_.PumpEvents(); }
    bool CancelRequested() override { return view_.CancelRequested(); }
    void ShowNotice(const Report& report) override { Program().Show(report); }
    // The question before programs that block an upgrade or a patch are ended.
    bool AskEndRunningPrograms(bool patch) override { return AskInstallQuestion(patch); }

  private:
    InstallRequestView& view_;
};

// A refusal leaves an interactive window on its folder page; a silent run
// has no page to go back to and ends.
InstallRequestEnd Refuse(const std::optional<Report>& notice) {
    if (notice) Program().Show(*notice);
    if (Silent()) Program().CleanupAndExit();
    return InstallRequestEnd::Stay;
}

std::string DefaultFolderName() {
    const SetupSettings& settings = Data().settings;
    return settings.initialFolder.empty() ? settings.name + settings.version
                                          : settings.initialFolder;
}

void ConvertChosenLinkScope(const InstallRequest& request) {
    const StartupData& data = Data();
    if (!data.settings.showLinkChangeOption) return;
    Win32ShellFolders shell;
    if (data.linkScope == "ALL" && !request.allUsersChecked)
        ConvertLinkScope(Data().items.links, 1, shell);
    else if (data.linkScope == "USER" && !request.currentUserChecked)
        ConvertLinkScope(Data().items.links, 2, shell);
}

// The log goes after a successful install unless the product or the user keeps it.
void CloseOrRemoveLog(InstallRun& run) {
    const SetupProgram& program = Program();
    run.Log().Close(program.install.programPath);
    if (!Data().settings.keepLogFile && !HasSwitch(program.state.commandArgs, "/NOREMOVELOGFILE"))
        run.Log().Delete();
}

[[noreturn]] void EndAfterFailure(InstallRun& run, const InstallOutcome& outcome) {
    SetupProgram& program = Program();
    // The notice offers to keep the log when it lies in the installation folder.
    const std::string& log = run.Log().FilePath();
    const std::string folder = program.install.programPath + "\\";
    program.offerKeepLog = outcome.offerKeepLog && log.size() > folder.size() &&
                           text::CompareIgnoringCase(log.substr(0, folder.size()), folder) == 0;
    if (outcome.notice) program.Show(*outcome.notice);
    program.offerKeepLog = false;
    // Under /QUIET nobody is asked: the log goes to the temporary folder, beside
    // the return-error file, and the installation folder goes as a whole.
    if (program.state.quiet && program.offerKeepLog) {
        CopyFileA(log.c_str(), (program.state.tempFolder + "\\" + run.Log().FileName()).c_str(),
                  FALSE);
        program.logNotKept = true;
    }
    // The user left the keep-log box cleared: the log goes with the folder.
    if (program.logNotKept && !run.Log().FilePath().empty()) {
        run.Log().Delete(); // clears its read-only mark first
        RollbackInstall(run.Context());
    }
    program.CleanupAndExit();
}

// Cancelled after the install was committed: its own uninstaller undoes it.
[[noreturn]] void EndAfterCancel(InstallRun& run, const InstallOutcome& outcome) {
    SetupProgram& program = Program();
    const InstallContext& context = run.Context();
    if (outcome.runUninstaller && !context.paths.uninstallerPath.empty()) {
        const std::string command = "\"" + context.paths.uninstallerPath + "\" \"" +
                                    context.paths.uninstallFilePath + "\" /AUTO";
        Win32ProcessRunner runner;
        runner.RunAndWait(command, INFINITE);
    }
    if (outcome.notice) program.Show(*outcome.notice);
    run.Log().Delete();
    program.CleanupAndExit();
}

} // namespace

SetupInstallHost& InstallHostOfProgram() {
    static SetupInstallHost host;
    return host;
}

bool SetupInstallHost::CancelAllowed() const {
    return runningFlags_ && runningFlags_->cancelAllowed;
}

InstallRequest DefaultInstallRequest() {
    const SetupProgram& program = Program();
    const SetupSettings& settings = Data().settings;
    InstallRequest request;
    request.folderText = program.install.initText1;
    request.boxes.programs = settings.programsCheckValue;
    request.boxes.startMenu = settings.startMenuCheckValue;
    request.boxes.desktop = settings.desktopCheckValue;
    return request;
}

InstallRequestEnd SetupInstallHost::Install(const InstallRequest& request,
                                            InstallRequestView& view) {
    SetupProgram& program = Program();
    StartupData& data = Data();
    InstallMembers& install = program.install;

    const std::string chosen = ChosenProgramPath(request.folderText);
    if (chosen.empty()) return Refuse(Report::Notice(kNoFolderSelectedText));
    {
        Win32SystemFacts facts;
        const InstallDiskSpaceResult disk = CheckInstallDiskSpace(
            data.settings.hd, chosen, facts, program.state.silentLevel,
            program.state.languageBase == 100, [&program](int n) { return program.Message(n); });
        if (disk.failed) return Refuse(disk.report);
    }
    Win32FileSystem files;
    const InstallFolder folder = PrepareInstallFolder(
        {request.folderText, install.progpath, program.state.programFilesFolder,
         DefaultFolderName(), install.dlpath == "false"},
        files, [&view](const std::string& path) { return view.AskCreateFolder(path); });
    if (folder.result == InstallFolder::Result::Refused) return Refuse(folder.notice);
    install.programPath = folder.programPath;
    install.programPathMade = folder.programPathMade;

    const UpgradeFolderFacts upgrade{
        program.state.installType == kTypePatch && program.state.declaredType != kTypePatch,
        data.settings.upgradeLeaveOld, data.settings.upgradeFolderMode,
        program.previousInstall.previousFolder};
    if (auto conflict = UpgradeFolderConflict(upgrade, install.programPath)) {
        // The folder this request made for it goes again.
        if (install.programPathMade) RemoveDirectoryA(install.programPath.c_str());
        for (const std::string& level : folder.madeAbove) RemoveDirectoryA(level.c_str());
        return Refuse(conflict);
    }

    view.InstallStarting();
    ConvertChosenLinkScope(request);
    install.doingTheInstall = true;

    ProgramObserver observer(view);
    InstallRun run(observer, request.boxes);
    run.Context().tally.madeProgramFolders = folder.madeAbove;
    run.Context().flags.forceRestorePoint =
        forceRestorePoint_ || (forceRestorePointFlag_ && *forceRestorePointFlag_);
    runningFlags_ = &run.Context().flags;
    const InstallOutcome outcome = run.Run(wizardLoaded_);
    runningFlags_ = nullptr;
    install.doingTheInstall = false;

    switch (outcome.result) {
    case InstallOutcome::Result::StartOver: {
        if (Silent()) {
            Report report = Report::Notice(kCriticalErrorText);
            report.silentReturnText = kCriticalErrorReturnText;
            program.Follow(Outcome::Ending(report));
        }
        ReloadInstaller();
        return InstallRequestEnd::StartOver;
    }
    case InstallOutcome::Result::Failed:
        EndAfterFailure(run, outcome);
    case InstallOutcome::Result::Cancelled:
        EndAfterCancel(run, outcome);
    case InstallOutcome::Result::Installed:
        break;
    }
    CloseOrRemoveLog(run);
    program.installResult =
        run.RestartNeeded() || data.settings.reboot == 1 ? InstallResult::InstalledNeedsRestart
                                                         : InstallResult::Installed;
    return InstallRequestEnd::Installed;
}

} // namespace qvl::win32
