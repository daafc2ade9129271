// The order matters: programs first (they may need the product's files),
// then the files (those a backup puts back are replaced, not deleted), the
// backups, the registry, and last what another run would need, once nothing
// failed: a removal that fails half-way can be run again and finish the job.

#include "uninstaller/removal_runner.h"

#include "setup/base/program_commands.h"
#include "setup/base/text.h"
#include "setup/steps/patch_stage.h"
#include "uninstaller/backup_restore.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/patch_hook.h"
#include "uninstaller/patch_record.h"
#include "uninstaller/registry_undo.h"

namespace qvl::uninstaller {
namespace {

constexpr int kMaxPatchDepth = 4;

std::vector<std::string> NamedFolders(FileSystem& files, const RemovalPlan& plan) {
    std::vector<std::string> folders{plan.installFolder};
    for (const std::string& entry : plan.entries) {
        const AttributesResult a = files.GetAttributes(entry);
        if (a.error == winerr::kSuccess && (a.attributes & fileattr::kDirectory)) {
            folders.push_back(entry);
        }
    }
    folders.insert(folders.end(), plan.programFolders.begin(), plan.programFolders.end());
    return folders;
}

// The installation folder, then the folders above it that the installer's
// windows made.
std::vector<std::string> FoldersRemovedLast(const RemovalPlan& plan) {
    std::vector<std::string> folders;
    if (plan.removeInstallFolder) folders.push_back(plan.installFolder);
    folders.insert(folders.end(), plan.programFolders.begin(), plan.programFolders.end());
    return folders;
}

void Merge(RemovalReport& into, const RemovalReport& from) {
    into.problems.insert(into.problems.end(), from.problems.begin(), from.problems.end());
    into.scheduledAtRestart.insert(into.scheduledAtRestart.end(), from.scheduledAtRestart.begin(),
                                   from.scheduledAtRestart.end());
    into.keptFolders.insert(into.keptFolders.end(), from.keptFolders.begin(),
                            from.keptFolders.end());
}

} // namespace

void RemovalRunner::Step() {
    progress_.Step();
    ReportProgress();
}

void RemovalRunner::ReportProgress() {
    if (observer_) observer_->Progress(progress_.Percent());
}

RemovalReport RemovalRunner::Run(const RemovalPlan& plan) {
    progress_ = {};
    RemovalReport report;
    Run(plan, report, 0);
    progress_.Finish();
    ReportProgress();
    return report;
}

bool RemovalRunner::RemovePatch(const RemovalPlan& plan, const std::string& patchFile,
                                RemovalReport& report, int depth) {
    const TextFileResult read = files_.ReadText(patchFile);
    if (read.error != winerr::kSuccess) return true; // that update is gone already
    const UninstallDefinition patch = ReadUninstallFile(read.text);
    if (text::CompareIgnoringCase(patch.addedAutorunUninstallTo, plan.uninstallFile) != 0)
        return false;
    if (depth >= kMaxPatchDepth) {
        report.Problem(patchFile + " - updates nested too deeply, left alone");
        return true;
    }
    UninstallCommand command;
    command.automatic = true;
    Run(PlanRemoval(patch, patchFile, command), report, depth + 1);
    return true;
}

// A program is started by its full path (a relative one lies in the installation folder),
// with the rest of the line as its arguments; a document is opened by the shell.
bool RemovalRunner::Start(const std::string& line, bool wait, const std::string& installFolder) {
    const std::string command = AbsoluteCommand(line, installFolder);
    if (!IsProgramCommand(command)) return services_.OpenDocument(command, installFolder);
    return services_.Run(ProgramCommandOf(command), wait).has_value();
}

void RemovalRunner::RunPrograms(const RemovalPlan& plan, RemovalReport& report, int depth) {
    for (const ProgramToRun& program : plan.programs) {
        const bool handled =
            !program.patchFile.empty() && RemovePatch(plan, program.patchFile, report, depth);
        if (!handled && !Start(program.commandLine, program.wait, plan.installFolder))
            report.Problem(program.commandLine + " - could not be started");
        Step();
    }
}

void RemovalRunner::Run(const RemovalPlan& plan, RemovalReport& report, int depth) {
    // An update removed on the way brings its own steps to the bar.
    progress_.Expect(plan.StepCount());
    Merge(report, plan.skipped);
    FileRemoval removal(files_, services_, report, NamedFolders(files_, plan),
                        plan.virtualStore ? machine_.virtualStoreFolder : std::string());
    BackupRestore backups(files_, services_, machine_, report, removal, plan.installFolder);
    // Read before any change: the files it names are put back, not deleted.
    // Without it, an earlier run got past every file already, and some of
    // them are the user's own again.
    bool filesDone = false;
    if (plan.overwriteFolderNumber) {
        const auto index = backups.ReadOverwriteIndex(*plan.overwriteFolderNumber);
        if (index == BackupRestore::IndexRead::Unreadable) return;
        filesDone = index == BackupRestore::IndexRead::Gone;
    }
    removal.Spare(backups.OverwrittenTargets());
    const std::size_t knownProblems = report.problems.size();
    const auto allDone = [&] { return report.problems.size() == knownProblems; };

    RunPrograms(plan, report, depth);
    if (!plan.patchedUninstallFile.empty()) {
        RemovePatchHook(files_, plan.patchedUninstallFile, plan.uninstallFile, report);
    }
    if (!plan.patchRecordLine.empty()) {
        RemovePatchRecord(files_, plan.installFolder + "\\" + kPatchRecordFile,
                          plan.patchRecordLine, report);
    }

    for (const std::string& entry : plan.entries) {
        if (!filesDone) removal.Remove(entry);
        Step();
    }

    backups.RestoreOverwritten();
    if (plan.systemBackupFolderNumber) backups.RestoreSystemFiles(*plan.systemBackupFolderNumber);
    Step();

    for (const RegistryStatement& statement : plan.registry) {
        if (!CarryOut(registry_, plan.sixtyFourBitMode, statement)) {
            report.Problem(statement.line + " - failed");
        }
        Step();
    }

    // What another run needs stays until everything else has gone: the
    // backup index, which tells the user's own files from the product's, then
    // the uninstall file. After that only folders are left, and a folder that
    // will not go is left to the restart.
    if (allDone()) backups.RemoveBackupFolders();
    const std::vector<std::string> lastFolders = FoldersRemovedLast(plan);
    for (const std::string& folder : lastFolders)
        removal.SafelyReachable(folder); // examined while another run is still possible
    if (allDone()) removal.Remove(plan.uninstallFile);
    for (const std::string& folder : lastFolders)
        removal.RemoveFolderIfEmpty(folder);
    for (std::size_t i = 0; i < plan.programFolders.size(); ++i)
        Step();
    removal.Finish();
    Step();
    if (plan.refreshShell) services_.RefreshShell();
    Step();
}

} // namespace qvl::uninstaller
