// The order matters: programs first (they may need the product's files),
// files before their backups come back (an overwritten file is both deleted
// and restored), the uninstall file and the folders last.

#include "uninstaller/removal_runner.h"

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

void Merge(RemovalReport& into, const RemovalReport& from) {
    into.problems.insert(into.problems.end(), from.problems.begin(), from.problems.end());
    into.scheduledAtRestart.insert(into.scheduledAtRestart.end(), from.scheduledAtRestart.begin(),
                                   from.scheduledAtRestart.end());
    into.keptFolders.insert(into.keptFolders.end(), from.keptFolders.begin(),
                            from.keptFolders.end());
}

} // namespace

void RemovalRunner::Step() {
    ++done_;
    if (observer_) observer_->Progress(std::min(done_, total_), total_);
}

RemovalReport RemovalRunner::Run(const RemovalPlan& plan) {
    done_ = 0;
    total_ = plan.StepCount();
    RemovalReport report;
    Run(plan, report, 0);
    if (observer_) observer_->Progress(total_, total_);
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

void RemovalRunner::RunPrograms(const RemovalPlan& plan, RemovalReport& report, int depth) {
    for (const ProgramToRun& program : plan.programs) {
        const bool handled =
            !program.patchFile.empty() && RemovePatch(plan, program.patchFile, report, depth);
        if (!handled && !services_.Run(program.commandLine, program.wait)) {
            report.Problem(program.commandLine + " - could not be started");
        }
        Step();
    }
}

void RemovalRunner::Run(const RemovalPlan& plan, RemovalReport& report, int depth) {
    Merge(report, plan.skipped);
    RunPrograms(plan, report, depth);
    if (!plan.patchedUninstallFile.empty()) {
        RemovePatchHook(files_, plan.patchedUninstallFile, plan.uninstallFile, report);
    }
    if (!plan.patchRecordLine.empty()) {
        RemovePatchRecord(files_, plan.installFolder + "\\" + kPatchRecordFile,
                          plan.patchRecordLine, report);
    }

    FileRemoval removal(files_, services_, report, NamedFolders(files_, plan),
                        plan.virtualStore ? machine_.virtualStoreFolder : std::string());
    for (const std::string& entry : plan.entries) {
        removal.Remove(entry);
        Step();
    }

    BackupRestore backups(files_, services_, machine_, report, plan.installFolder);
    if (plan.overwriteFolderNumber) backups.RestoreOverwritten(*plan.overwriteFolderNumber);
    if (plan.systemBackupFolderNumber) backups.RestoreSystemFiles(*plan.systemBackupFolderNumber);
    Step();

    for (const RegistryStatement& statement : plan.registry) {
        if (!CarryOut(registry_, plan.sixtyFourBitMode, statement)) {
            report.Problem(statement.line + " - failed");
        }
        Step();
    }

    files_.SetAttributes(plan.uninstallFile, fileattr::kNormal);
    removal.Remove(plan.uninstallFile);
    for (const std::string& folder : plan.programFolders) {
        removal.RemoveFolderIfEmpty(folder);
        Step();
    }
    if (plan.removeInstallFolder) removal.RemoveFolderIfEmpty(plan.installFolder);
    removal.Finish();
    Step();
    if (plan.refreshShell) services_.RefreshShell();
    Step();
}

} // namespace qvl::uninstaller
