/*
 * Runs the install items through the copy engine. CopyInstallItems builds a CopyRun over the
 * shared InstallContext, runs it, then settles the file system. Unless the run is a patch, Run
 * first checks whether any target already exists, then resets the tally. It handles items from 1
 * upward, classifying each one and sending it to system-file, wildcard, uninstaller or single-file
 * copying. A failing step records its StageResult through Fail, which ends the loop and skips
 * FinishEngine. Otherwise FinishEngine closes the backup index, rolls back when restartRequested
 * is set, and hides the backup folders.
 */
#include "setup/engine/copy_engine.h"

#include "setup/base/file_helpers.h"
#include "setup/engine/copy_run.h"
#include "setup/engine/in_use.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/rollback.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/error_text.h"

namespace qvl {

namespace {

constexpr int kMessageFilesExist = 36;
constexpr int kMessageInstallFailed = 37;
// The error number recorded when a strict item's folder token did not resolve.
constexpr int32_t kErrorFolder = 255;
constexpr const char* kRaisedErrorText = "Application-defined or object-defined error";
constexpr const char* kFilesExistReturnText =
    "One or more of the files that need to be installed already exist in the target folder.";
constexpr const char* kInstallFailedReturnText = "An error occurred while trying to install.";
constexpr const char* kSkippedForProtectionText =
    "Important notice: The program is still in the process of installing and it will continue "
    "when you close this message, HOWEVER you need to be aware that one or more files were "
    "unable to be successfully installed.  Most likely the program will still operate "
    "successfully, but be aware that it may not do so and you may wish to just uninstall it.";

// Pairs a message number with the text kept in silentReturnText.
Report MessageWithReturnText(int number, const char* returnText) {
    Report report = Report::Message(number);
    report.silentReturnText = returnText;
    return report;
}

} // namespace

StageResult CopyEngine::CopyInstallItems(InstallContext& context) {
    CopyRun run(context, services_);
    const StageResult result = run.Run();
    // What follows may load or start the files placed.
    context.services.files.Settle();
    return result;
}

CopyRun::CopyRun(InstallContext& context, CopyEngineServices& services)
    : ctx_(context), services_(services), log_(context.log), files_(context.services.files),
      version_(services.versions), folders_(files_, context.tally.createdFolders),
      progress_(context.items.installItems.Count()), backups_(context),
      registration_(files_, services.components) {}

void CopyRun::ShowNoticeAtLevelsZeroAndTwo(const Report& report) {
    if (ctx_.run.silentLevel != SilentLevel::Silent) ctx_.observer.ShowNotice(report);
}

bool CopyRun::TargetsAlreadyInstalled() {
    log_.LogStep(" - Check to see if any files to copy already exist in the path the user wants "
                 "to install to");
    // Cleared first, because a set flag is what makes Run stop, and what makes FinishEngine roll
    // back and repeat message 36.
    ctx_.flags.restartRequested = false;
    ExistingFileCheck check{!ctx_.settings.uninstallerName.empty(), ctx_.run.systemFolder,
                            ctx_.ProgramPath()};
    auto exists = [this](const std::string& path) { return PathExists(files_, path); };
    // Only whether an item was found matters; its number is not used.
    if (!FindItemAlreadyInstalled(ctx_.items.installItems.All(), check, exists)) return false;
    ShowNoticeAtLevelsZeroAndTwo(MessageWithReturnText(kMessageFilesExist, kFilesExistReturnText));
    ctx_.flags.restartRequested = true;
    return true;
}

StageResult CopyRun::Run() {
    log_.LogStep(" - VersionInfo object initiated");
    // Patches skip the check. When targets exist, Run returns Continue with nothing copied and
    // restartRequested set.
    if (ctx_.run.declaredType != kTypePatch && TargetsAlreadyInstalled())
        return StageResult::Continue();

    InstallTally& tally = ctx_.tally;
    tally.systemBackupCount = 0;
    tally.createdFolders.Clear();
    tally.installedFiles.clear();
    tally.placedSizes.clear();
    // Reset so that the in-use counter, raised before each use, numbers this run's scheduled
    // replacements from 1.
    tally.inUseCounter = 0;
    // A run that starts over after a rollback has lost its backup folders:
    // the next one chooses them afresh.
    tally.overwriteCount = 0;
    tally.overwriteFolderNumber = 0;
    tally.systemBackupFolderNumber = 0;
    // A backup of the uninstaller from before a start-over is gone with its rollback.
    ctx_.paths.uninstallerBackup.clear();
    skippedForProtection_ = false;
    log_.LogStep(" - Start looping through files to install");

    const int count = ctx_.items.installItems.Count();
    for (int number = 1; number <= count; ++number) {
        // A failed item returns the result Fail stored; FinishEngine is not run on this path.
        if (RunItem(number) == Flow::Fail) return *failure_;
        // Once any step sets the flag, no further item is started, and FinishEngine rolls back
        // what was placed.
        if (ctx_.flags.restartRequested) break;
    }
    FinishEngine();
    return failure_ ? *failure_ : StageResult::Continue();
}

Flow CopyRun::RunItem(int number) {
    // progress_ decides which items take a step; the remaining steps are taken in FinishEngine.
    if (progress_.AtItem(number)) ctx_.TakeProgressStep();
    InstallItem& item = ctx_.items.installItems[number];
    ItemRun run{number, item, IsStrictErrorMode(item.errorMode), {}, {}};

    log_.WriteLine("");
    log_.LogStep(" - Processing file (ERROR MODE " + std::to_string(item.errorMode) +
                 "): " + item.source + "<TO>" + item.target);
    // Item 1 is the uninstaller only when an uninstaller name is set.
    bool uninstallerSlot = number == 1 && !ctx_.settings.uninstallerName.empty();
    ItemKind kind = ClassifyInstallItem({item, uninstallerSlot, ctx_.run.systemFolder});
    if (kind == ItemKind::FolderNotFound) {
        log_.LogStep(" - ERROR: The folder could not be located - NOT copied.");
        // A non-strict item whose folder was not found is skipped with only a log line.
        if (!run.strict) return Flow::Next;
        return Fail(kErrorFolder, kRaisedErrorText);
    }

    log_.LogStep(" - Getting just the folder path and just the filename of the TARGET");
    run.target = SplitAtLastBackslash(item.target);
    log_.LogStep(" - Getting just the folder path and just the filename of the SOURCE");
    run.source = SplitAtLastBackslash(item.source);
    log_.LogStep(" - Starting Conditional Testing");
    if (RestoreRedirectionDefault() == Flow::Fail) return Flow::Fail;

    if (kind == ItemKind::SystemFile) {
        log_.LogStep(" - File is a system file");
        // System files go straight to their own replacement; the target-folder creation below is
        // not reached for them.
        return ReplaceSystemFile(run) == Flow::Fail ? Flow::Fail : Flow::Next;
    }
    log_.LogStep(" - File is not a system file");

    if (!FolderExists(files_, run.target.folder)) {
        log_.LogStep(" - The target folder does not exist");
        log_.LogStep(" - Creating target folder: " + run.target.folder);
        if (MakeTargetFolder(run.target.folder, run) == Flow::Fail) return Flow::Fail;
    }

    Flow flow = Flow::Next;
    switch (kind) {
    case ItemKind::Wildcard:
        flow = CopyWildcard(run);
        break;
    case ItemKind::Uninstaller:
        flow = CopyUninstaller(run);
        break;
    default:
        flow = CopySingleFile(run);
        break;
    }
    // EndItem and Next both move on to the next item; the caller tells apart only Fail.
    return flow == Flow::Fail ? Flow::Fail : Flow::Next;
}

Flow CopyRun::MakeTargetFolder(const std::string& folder, const ItemRun& run) {
    folders_.MakeFolderPath(folder, run.item.errorMode, 0, false);
    for (const std::string& made : folders_.LastMade())
        ctx_.journal.Append(undo::FolderMade{made});
    const FolderCreateFailure& failure = folders_.FolderCreateFailed();
    if (!failure.failed) return Flow::Next;
    // A folder that cannot be made fails the installation whatever the
    // item's mode; the failed creation names the error.
    return Fail(static_cast<int32_t>(failure.error), failure.description);
}

Flow CopyRun::OnError(WinError error, const ItemRun& run) {
    if (error == winerr::kSuccess) return Flow::Next;
    FailureFacts facts{InUseMarker::None, run.strict, false, ctx_.run.installScope,
                       error == winerr::kFileCorrupt};
    if (facts.damagedSource)
        log_.LogStep(" - ERROR: The source file is damaged: its bytes do not match the package's "
                     "checksum - NOT copied, the installation is rolled back.");
    if (DecideFailure(facts) == FailureAction::Ignore) {
        log_.LogStep(" - ERROR " + std::to_string(error) + ": " + DescribeWinError(error));
        return Flow::Next;
    }
    return Fail(static_cast<int32_t>(error), DescribeWinError(error));
}

Flow CopyRun::OnInUse(WinError error, const ItemRun& run, InUseMarker marker,
                      const std::string& source, const std::string& target, bool is64) {
    FailureFacts facts{marker, run.strict, false, ctx_.run.installScope};
    // For install scope 2 the in-use file fails the install without the critical-error block.
    if (DecideFailure(facts) == FailureAction::FailInstallWithoutLog)
        return Fail(static_cast<int32_t>(error), DescribeWinError(error), false);

    // Raised before use, so the first in-use file of a run gets 1.
    int32_t counter = ++ctx_.tally.inUseCounter;
    if (marker == InUseMarker::SystemFile) {
        log_.LogStep(is64 ? " - Call InUseProcess (64-bit)" : " - Call InUseProcess (32-bit)");
        ScheduleInUseReplacement(ctx_, services_.restart, {counter, source, target, true, is64});
    } else {
        ScheduleInUseReplacement(ctx_, services_.restart, {counter, source, target, false, false});
        ctx_.tally.installedFiles.push_back(target);
        // The file still counts as installed, but its size is dropped because the old file stays
        // until the restart.
        ctx_.tally.placedSizes.erase(target); // the old file stays until the restart
    }
    log_.LogStep(" - Done processing this file");
    // A wildcard item goes on with its other files; any other item ends here.
    return marker == InUseMarker::Wildcard ? Flow::Next : Flow::EndItem;
}

Flow CopyRun::Fail(int32_t number, const std::string& description, bool criticalBlock) {
    // The index is closed here because FinishEngine, which closes it otherwise, is not reached
    // after a failure.
    backups_.CloseIndex();
    StageResult result = StageResult::Failure(
        number, description,
        MessageWithReturnText(kMessageInstallFailed, kInstallFailedReturnText));
    // Only OnInUse passes false, for a per-user install.
    result.writeCriticalError = criticalBlock;
    failure_ = result;
    return Flow::Fail;
}

void CopyRun::FinishEngine() {
    // Takes the progress steps that the per-item steps did not use.
    for (int step = progress_.StepsAtEnd(); step > 0; --step)
        ctx_.TakeProgressStep();

    bool overwriteBackupsMade = false;
    if (backups_.IndexOpen()) {
        log_.WriteLine("");
        log_.LogStep(" - Close overwrite index file");
        backups_.CloseIndex();
        overwriteBackupsMade = true;
    }
    // If the redirection cannot be restored, nothing below runs: no rollback, no notice, no
    // hiding.
    if (RestoreRedirectionDefault() == Flow::Fail) return;

    if (ctx_.flags.restartRequested) {
        // A set restartRequested undoes everything the journal recorded before message 36 is shown
        // again.
        RollbackInstall(ctx_);
        ShowNoticeAtLevelsZeroAndTwo(
            MessageWithReturnText(kMessageFilesExist, kFilesExistReturnText));
        return;
    }

    if (overwriteBackupsMade) {
        log_.LogStep(" - Make overwrite index file read-only");
        // The read-only attribute is cleared by OpenIndex if a later run appends to this index.
        files_.SetAttributes(backups_.IndexPath(), fileattr::kReadOnly);
        log_.LogStep(" - Make OverwriteFileBackups folder hidden");
        // Both the numbered folder and the top folder are hidden.
        files_.SetAttributes(backups_.NumberedFolder(), fileattr::kHidden);
        files_.SetAttributes(ctx_.ProgramPath() + "\\" + kOverwriteBackupsFolder,
                             fileattr::kHidden);
    }
    // This notice is shown only at the interactive level.
    if (skippedForProtection_ && ctx_.run.silentLevel == SilentLevel::Interactive)
        ctx_.observer.ShowNotice(Report::Notice(kSkippedForProtectionText));
    // The count is reset at the start of Run, so this hides only a folder this run filled.
    if (ctx_.tally.systemBackupCount >= 1) {
        log_.WriteLine("");
        log_.LogStep(" - System files were backed up so we're gonna hide the folder");
        std::string top = ctx_.ProgramPath() + "\\SystemFileBackups";
        files_.SetAttributes(top + "\\" + std::to_string(ctx_.tally.systemBackupFolderNumber),
                             fileattr::kHidden);
        files_.SetAttributes(top, fileattr::kHidden);
        log_.LogStep(" - SystemFileBackups folder now hidden");
    }
}

} // namespace qvl
