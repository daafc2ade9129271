/*
 * Holds the install pipeline as one constant table of stages and the stages that run before the
 * copy, along with the cleanup helpers shared by the end of a run. The runner walks the table in
 * order, and each condition is a predicate over the InstallContext that decides whether its stage
 * runs. Every stage receives the same PipelineRun, so flags set here carry through the run. Start
 * clears installCommitted, and UninstallFile in the later stages sets it again. Until that
 * happens, CloseLogAndRemoveTempFiles keeps the backup of the earlier uninstaller. The table order
 * is the call order, so moving a row changes which state a stage finds.
 */
#include "setup/pipeline/pipeline_stages.h"

#include "setup/base/return_files.h"
#include "setup/base/text.h"
#include "setup/definition/program_folder_insertion.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_log_header.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/journal_recovery.h"
#include "setup/engine/undo_journal.h"
#include "setup/pipeline/pipeline_stage_functions.h"
#include "setup/platform/file_system.h"
#include "setup/platform/redirection.h"
#include "setup/steps/previous_install.h"

#include <array>

namespace qvl {

namespace {

bool IsUpgrade(const InstallContext& context) {
    return context.IsUpgrade();
}
bool IsPatch(const InstallContext& context) {
    return context.IsPatch();
}
// Tests the declared type in the run state, not context.IsPatch(), which is what the Special patch
// processing and End of patch rows use. So a run declared as a patch skips the setup copies
// whatever IsPatch later answers.
bool IsNotDeclaredPatch(const InstallContext& context) {
    return context.run.declaredType != kTypePatch;
}
// Requires both a declared patch and a non-empty uninstaller name. PatchUninstallerName can then
// replace that name before the Uninstaller preparation row reads it.
bool AsPatchWithUninstaller(const InstallContext& context) {
    return context.run.declaredType == kTypePatch && !context.settings.uninstallerName.empty();
}
bool HasUninstaller(const InstallContext& context) {
    return !context.settings.uninstallerName.empty();
}
bool InstallsAs64Bit(const InstallContext& context) {
    return context.InstallsAs64Bit();
}
bool RestartRequested(const InstallContext& context) {
    return context.flags.restartRequested;
}
// Only the closing End restore point row is gated. The Restore point row near the start has no
// condition, so BeginRestorePoint is called on every run.
bool RestorePointOn(const InstallContext& context) {
    return !context.settings.noSystemRestore;
}

// Order matters here. The uninstaller name of a patch is settled before the uninstaller is
// prepared, and both run before the setup copies and update module join the item list that Copy
// uses. Redirection is switched off before the copy and back on right after it. Restart sits
// between the copy and AfterCopy. Cancel is closed before links and registry work, and
// UninstallFile commits the install before programs are run.
constexpr std::array kStages = {
    PipelineStage{"Start", nullptr, stages::Start},
    PipelineStage{"Log", nullptr, stages::OpenLog},
    PipelineStage{"Installation folder", nullptr, stages::InsertInstallationFolder},
    PipelineStage{"Package seal", nullptr, stages::CheckPackageSeal},
    PipelineStage{"Redirection off", InstallsAs64Bit, stages::RedirectionOff},
    PipelineStage{"Running programs", nullptr, stages::RunningPrograms},
    PipelineStage{"Restore point", nullptr, stages::BeginRestorePoint},
    PipelineStage{"Uninstaller name of a patch", AsPatchWithUninstaller,
                  stages::PatchUninstallerName},
    PipelineStage{"Uninstaller preparation", HasUninstaller, stages::PrepareUninstaller},
    PipelineStage{"Preinstall upgrade", nullptr, stages::PreinstallUpgrade},
    PipelineStage{"Setup copies", IsNotDeclaredPatch, stages::AddSetupCopies},
    PipelineStage{"Update module", nullptr, stages::AddUpdateModule},
    PipelineStage{"Copy", nullptr, stages::CopyFiles},
    PipelineStage{"Redirection back on", nullptr, stages::RedirectionBackOn},
    PipelineStage{"Restart", RestartRequested, stages::StartOver},
    PipelineStage{"After the copy", nullptr, stages::AfterCopy},
    PipelineStage{"Free the definition lines", nullptr, stages::FreeDefinitionLines},
    PipelineStage{"Postcopy upgrade", IsUpgrade, stages::PostcopyUpgrade},
    PipelineStage{"Uninstall file path", nullptr, stages::UninstallFilePath},
    PipelineStage{"Special patch processing", IsPatch, stages::SpecialPatchProcessing},
    PipelineStage{"Cancel closed", nullptr, stages::CloseCancel},
    PipelineStage{"Links", nullptr, stages::Links},
    PipelineStage{"Registry", nullptr, stages::RegistryStatements},
    PipelineStage{"Add/Remove Programs", nullptr, stages::ArpEntry},
    PipelineStage{"Execution level", nullptr, stages::ExecutionLevel},
    PipelineStage{"Uninstall information", nullptr, stages::UninstallFile},
    PipelineStage{"Run programs", nullptr, stages::RunPrograms},
    PipelineStage{"End of patch", IsPatch, stages::EndPatch},
    PipelineStage{"End restore point", RestorePointOn, stages::EndRestorePoint},
    PipelineStage{"Finish", nullptr, stages::Finish},
};

} // namespace

// The span views a namespace-scope constexpr array, so it stays valid for the whole program.
std::span<const PipelineStage> InstallPipelineStages() {
    return kStages;
}

bool AppendInstallItem(InstallContext& context, const std::string& source,
                       const std::string& target) {
    // The two trailing numbers of the item are left at 0. The result is exactly what Append
    // answers, and AddSetupCopies and AddUpdateModule treat false as a full list.
    return context.items.installItems.Append(InstallItem{source, target, 0, 0});
}

void RemoveUninstallerBackup(InstallContext& context) {
    std::string& backup = context.paths.uninstallerBackup;
    // An empty path means there is no backup or it was already removed. Clearing it below makes a
    // second call, for example from Finish and then CloseLogAndRemoveTempFiles, do nothing.
    if (backup.empty()) return;
    // The attributes are reset before the delete because a read-only file refuses deletion.
    // Neither call's result is checked.
    context.services.files.SetAttributes(backup, fileattr::kNormal);
    context.services.files.Delete(backup);
    backup.clear();
}

void CloseLogAndRemoveTempFiles(InstallContext& context) {
    context.log.Close(context.install.programPath);
    FileSystem& files = context.services.files;
    // Before the commit the rollback put the earlier uninstaller back from
    // its backup (or kept the backup for a second try); after it the backup
    // is not needed any more.
    if (context.flags.installCommitted) RemoveUninstallerBackup(context);
    // Only the support files named by TempSupportFiles are deleted, leaving out the animation GIF.
    for (const std::string& name :
         TempSupportFiles(context.settings.uninstallerName, /*includeAnimationGif=*/false)) {
        // Skipped when no temp folder is known, because the bare "\\name" would point at the root
        // of the current drive.
        if (!context.run.tempFolder.empty()) files.Delete(context.run.tempFolder + "\\" + name);
    }
    RemoveRunTempFolder(context);
}

void RemoveRunTempFolder(InstallContext& context) {
    FileSystem& files = context.services.files;
    // PrepareUninstaller places the uninstaller's temporary copy inside the private folder, so it
    // is deleted before the folder is removed. The paths are not cleared, so a repeated call tries
    // again.
    if (!context.paths.uninstallerTemp.empty()) {
        files.SetAttributes(context.paths.uninstallerTemp, fileattr::kNormal);
        files.Delete(context.paths.uninstallerTemp);
    }
    if (!context.paths.runTempFolder.empty()) files.RemoveFolder(context.paths.runTempFolder);
}

namespace stages {

void SwitchRedirectionOff(InstallContext& context, const char* announcement) {
    context.log.LogStep(announcement);
    // The stage never fails on this. A failed switch is only logged, and the install goes on.
    if (context.services.redirection.DisableFsRedirection() == winerr::kSuccess)
        context.log.LogStep(" - 64-BIT File Redirection disabled");
    else
        context.log.LogStep(
            " - ERROR: Redirection NOT disabled - this is going to be a serious problem...");
}

StageResult Start(PipelineRun& run) {
    InstallFlags& flags = run.context.flags;
    // Progress is marked as not shown only when no wizard is loaded; otherwise the flag keeps its
    // value.
    if (!run.wizardLoaded) flags.progressShown = false;
    flags.cancelAllowed = true;
    // Nothing is committed yet, so cleanup after a failure keeps the uninstaller backup until
    // UninstallFile sets this again.
    flags.installCommitted = false;
    return StageResult::Continue();
}

StageResult OpenLog(PipelineRun& run) {
    InstallContext& context = run.context;
    const RunState& state = context.run;
    if (!context.log.Open(context.settings.name, LogPlacesOf(state, context.install))) {
        // The failure carries an empty text and its own report. It writes no critical error, since
        // there is no log to take it, and it does not roll back, since earlier stages have only
        // set flags.
        run.logNotOpened = true;
        StageResult result = StageResult::Failure(0, "", LogNotCreatedReport());
        result.writeCriticalError = false;
        result.rollBack = false;
        return result;
    }
    LogHeaderFacts facts{context.settings,
                         state,
                         context.install,
                         context.machine,
                         "",
                         "",
                         context.settings.uninstallerName};
    // Without a previous installation, the found program name and previous folder stay empty in
    // the header.
    if (context.previous) {
        facts.foundProgramName = context.previous->foundProgramName;
        facts.previousFolder = context.previous->previousFolder;
    }
    WriteLogHeader(context.log, facts, nullptr);
    // A run of this setup that was ended half-way is undone before this one changes anything.
    RecoverUnfinishedRun(context);
    // The new journal is started only after the old run's recovery, so the entries it records
    // belong to this run alone.
    StartJournalFile(context);
    // The association statements' result becomes the stage's result, but the progress step is
    // taken even when it failed.
    StageResult result = run.steps.associations.AddAssociationStatements(context);
    context.TakeProgressStep();
    return result;
}

StageResult InsertInstallationFolder(PipelineRun& run) {
    InstallContext& context = run.context;
    context.log.LogStep(" - BEGIN inserting the user chosen program path into the QVLset.dat file");
    InsertProgramFolder(context.items, context.settings, context.install.programPath,
                        context.run.systemFolder);
    context.log.LogStep(" - END inserting the user chosen program path into the QVLset.dat file");
    context.log.WriteLine("");
    return StageResult::Continue();
}

StageResult RedirectionOff(PipelineRun& run) {
    SwitchRedirectionOff(run.context, " - DISABLE 64-BIT File Redirection");
    return StageResult::Continue();
}

StageResult RunningPrograms(PipelineRun& run) {
    StageResult result = StageResult::Continue();
    // Only a run whose installType is a patch checks running programs. The progress step is taken
    // only if that check did not fail.
    if (run.context.run.installType == kTypePatch)
        result = run.steps.runningProcesses.CheckRunningProcesses(run.context);
    if (!result.Failed()) run.context.TakeProgressStep();
    return result;
}

StageResult BeginRestorePoint(PipelineRun& run) {
    return run.steps.restorePoint.BeginRestorePoint(run.context);
}

StageResult PatchUninstallerName(PipelineRun& run) {
    InstallContext& context = run.context;
    if (!context.previous) return StageResult::Continue();
    const std::string& path = context.previous->previousUninstallerPath;
    size_t slash = path.rfind('\\');
    context.settings.uninstallerName = slash == std::string::npos ? path : path.substr(slash + 1);
    return StageResult::Continue();
}

StageResult PreinstallUpgrade(PipelineRun& run) {
    InstallContext& context = run.context;
    if (context.IsUpgrade()) {
        bool removedOldVersion = false;
        // Whether the old version was removed is returned through removedOldVersion, but this
        // stage ignores it.
        StageResult result = run.steps.upgrade.PreinstallUpgrade(context, removedOldVersion);
        if (result.Failed()) return result;
    }
    // Non-upgrades take this progress step too, so the step count does not depend on the install
    // type.
    context.TakeProgressStep();
    return StageResult::Continue();
}

} // namespace stages
} // namespace qvl
