#include "setup/app/install_host.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "setup/app/install_run.h"
#include "setup/app/lifecycle_windows.h"
#include "setup/base/command_line.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/engine/rollback.h"
#include "setup/environment/install_disk_space.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/steps/link_scope.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/folder_text_check.h"
#include "setup/ui/install_folder.h"

namespace qvl::win32 {

namespace {

constexpr const char* kCriticalErrorText =
    "Error: A critical error occurred which prevents this program from installing.";
constexpr const char* kCriticalErrorReturnText =
    "A critical error occurred which prevents this program from installing.";

bool Silent(const RunState& state) {
    return state.silentLevel != SilentLevel::Interactive;
}

// The window's observer, with the notices shown the program's way (at the
// very silent level their return text goes to the return-error file).
class ProgramObserver final : public InstallObserver {
  public:
    ProgramObserver(InstallRequestView& view, SetupProgram& program)
        : view_(view), program_(program) {}
    void UpdateProgress() override { view_.UpdateProgress(); }
    void PumpEvents() override { view_.PumpEvents(); }
    bool CancelRequested() override { return view_.CancelRequested(); }
    void ShowNotice(const Report& report) override { program_.Show(report); }
    // The question before programs that block an upgrade or a patch are ended.
    bool AskEndRunningPrograms(bool patch) override { return AskInstallQuestion(program_, patch); }

  private:
    InstallRequestView& view_;
    SetupProgram& program_;
};

// A refusal leaves an interactive window on its folder page; a silent run
// has no page to go back to and ends.
InstallRequestEnd Refuse(SetupProgram& program, const std::optional<Report>& notice) {
    if (notice) program.Show(*notice);
    if (Silent(program.state)) program.CleanupAndExit();
    return InstallRequestEnd::Stay;
}

// The longest name setup itself writes into the installation folder: the log or the uninstaller.
size_t LongestOwnFileName(const SetupSettings& settings) {
    return std::max(LogFileNameFor(settings.name).size(), settings.uninstallerName.size());
}

void ConvertChosenLinkScope(StartupData& data, const InstallRequest& request) {
    if (!data.settings.showLinkChangeOption) return;
    Win32ShellFolders shell;
    if (data.linkScope == "ALL" && !request.allUsersChecked)
        ConvertLinkScope(data.items.links, 1, shell);
    else if (data.linkScope == "USER" && !request.currentUserChecked)
        ConvertLinkScope(data.items.links, 2, shell);
}

// The log goes after a successful install unless the product or the user keeps it.
void CloseOrRemoveLog(const SetupProgram& program, const SetupSettings& settings, InstallRun& run) {
    run.Log().Close(program.install.programPath);
    if (!settings.keepLogFile && !HasSwitch(program.state.commandArgs, "/NOREMOVELOGFILE"))
        run.Log().Delete();
}

[[noreturn]] void EndAfterFailure(SetupProgram& program, InstallRun& run,
                                  const InstallOutcome& outcome) {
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
[[noreturn]] void EndAfterCancel(SetupProgram& program, InstallRun& run,
                                 const InstallOutcome& outcome) {
    InstallContext& context = run.Context();
    if (outcome.runUninstaller && !context.paths.uninstallerPath.empty()) {
        Win32ProcessRunner runner;
        runner.RunAndWait(
            {context.paths.uninstallerPath, "\"" + context.paths.uninstallFilePath + "\" /AUTO"},
            INFINITE);
        // The uninstaller took the user's carried-over files with the rest.
        RestoreSavedUserFiles(run.Context());
    }
    run.Context().journal.Finish();
    if (outcome.notice) program.Show(*outcome.notice);
    run.Log().Delete();
    program.CleanupAndExit();
}

} // namespace

SetupInstallHost::SetupInstallHost(SetupProgram& program, StartupData& data,
                                   std::function<void()> reloadInstaller)
    : program_(program), data_(data), reloadInstaller_(std::move(reloadInstaller)) {}

bool SetupInstallHost::CancelAllowed() const {
    return runningFlags_ && runningFlags_->cancelAllowed;
}

InstallRequest DefaultInstallRequest(const InstallMembers& install, const SetupSettings& settings) {
    InstallRequest request;
    request.folderText = install.initText1;
    request.boxes.programs = settings.programsCheckValue;
    request.boxes.startMenu = settings.startMenuCheckValue;
    request.boxes.desktop = settings.desktopCheckValue;
    return request;
}

UpgradeFolderFacts UpgradeFolderFactsOf(const SetupProgram& program,
                                        const SetupSettings& settings) {
    return {program.state.installType == kTypePatch && program.state.declaredType != kTypePatch,
            settings.upgradeLeaveOld, settings.upgradeFolderMode,
            program.previousInstall.previousFolder};
}

void OfferInstallFolder(SetupProgram& program, const StartupData& data) {
    program.install.initText1 =
        OfferedInstallFolder(UpgradeFolderFactsOf(program, data.settings), data.proposedFolder,
                             program.state.dirSwitchFolder);
}

InstallRequestEnd SetupInstallHost::Install(const InstallRequest& request,
                                            InstallRequestView& view) {
    SetupProgram& program = program_;
    StartupData& data = data_;
    InstallMembers& install = program.install;

    // A text that cannot be an installation folder is refused before anything is made.
    if (auto refusal = FolderTextRefusal(request.folderText, LongestOwnFileName(data.settings)))
        return Refuse(program, refusal);
    const std::string chosen = ChosenProgramPath(request.folderText);
    {
        Win32SystemFacts facts;
        const InstallDiskSpaceResult disk = CheckInstallDiskSpace(
            data.settings.hd, chosen, facts, program.state.silentLevel,
            program.state.languageBase == 100, [&program](int n) { return program.Message(n); });
        if (disk.failed) return Refuse(program, disk.report);
    }
    Win32FileSystem files;
    const InstallFolder folder = PrepareInstallFolder(
        {request.folderText, install.progpath, program.state.programFilesFolder,
         ProductFolderName(data.settings), install.dlpath == "false"},
        files, [&view](const std::string& path) { return view.AskCreateFolder(path); });
    if (folder.result == InstallFolder::Result::Refused) return Refuse(program, folder.notice);
    install.programPath = folder.programPath;
    install.programPathMade = folder.programPathMade;

    if (auto conflict = UpgradeFolderConflict(UpgradeFolderFactsOf(program, data.settings),
                                              install.programPath)) {
        // The folder this request made for it goes again.
        if (install.programPathMade) RemoveDirectoryA(install.programPath.c_str());
        for (const std::string& level : folder.madeAbove)
            RemoveDirectoryA(level.c_str());
        return Refuse(program, conflict);
    }

    view.InstallStarting();
    ConvertChosenLinkScope(data, request);
    install.doingTheInstall = true;

    ProgramObserver observer(view, program);
    InstallRun run(program, data, observer, request.boxes);
    run.Context().tally.madeProgramFolders = folder.madeAbove;
    run.Context().flags.forceRestorePoint =
        forceRestorePoint_ || (forceRestorePointFlag_ && *forceRestorePointFlag_);
    runningFlags_ = &run.Context().flags;
    const InstallOutcome outcome = run.Run(wizardLoaded_);
    runningFlags_ = nullptr;
    install.doingTheInstall = false;

    switch (outcome.result) {
    case InstallOutcome::Result::StartOver: {
        if (Silent(program.state)) {
            Report report = Report::Notice(kCriticalErrorText);
            report.silentReturnText = kCriticalErrorReturnText;
            program.Follow(Outcome::Ending(report));
        }
        reloadInstaller_();
        return InstallRequestEnd::StartOver;
    }
    case InstallOutcome::Result::Failed:
        EndAfterFailure(program, run, outcome);
    case InstallOutcome::Result::Cancelled:
        EndAfterCancel(program, run, outcome);
    case InstallOutcome::Result::Installed:
        break;
    }
    CloseOrRemoveLog(program, data.settings, run);
    program.installResult = run.RestartNeeded() || data.settings.reboot == 1
                                ? InstallResult::InstalledNeedsRestart
                                : InstallResult::Installed;
    return InstallRequestEnd::Installed;
}

} // namespace qvl::win32
