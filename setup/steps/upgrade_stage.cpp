/*
 * Runs the upgrade part of an install on both sides of the file copy. Before the copy,
 * PreinstallUpgrade completes the upgrade file paths, taking VirtualStore copies where they exist.
 * It saves those files into a fresh folder under the run's temp folder, then removes the old
 * version unless it is to be left. After the copy, PostcopyUpgrade puts the saved files back over
 * the new install, counts them as installed and schedules the external upgrade program.
 * tempFolder_ and restoredCopies_ carry state from those steps to DiscardSavedFiles. Folder
 * creations and saves go into the journal so that the rollback can undo them.
 */
#include "setup/steps/upgrade_stage.h"

#include "setup/base/file_helpers.h"
#include "setup/base/folder_scanner.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/run_temp_folder.h"
#include "setup/platform/error_text.h"
#include "setup/steps/install_step_log.h"
#include "setup/steps/previous_install.h"
#include "setup/steps/upgrade_files.h"
#include "setup/steps/upgrade_removal.h"
#include "setup/steps/virtual_store.h"

#include <vector>

namespace qvl {

namespace {

// Carries the error's number and description, with no report attached.
StageResult Failed(WinError error) {
    return StageResult::Failure(static_cast<int32_t>(error), DescribeWinError(error), std::nullopt);
}

// Empties and removes a leftover location, deepest entries first; errors are ignored.
void RemoveLeftover(FileSystem& files, const std::string& folder) {
    // Every entry under the folder is listed, files and folders alike.
    FolderScanner scanner(files);
    scanner.ScanFolder(folder, "*.*", ScanMode::FoldersAndFiles, true, false);
    const std::vector<std::string>& entries = scanner.ScanResults();
    // The loop walks the list backwards and does nothing on an empty list. Attributes are cleared
    // first so that read-only files can be deleted. Each entry is tried both as a file and as a
    // folder, and the call that does not apply simply fails.
    for (size_t i = entries.size(); i-- > 0;) {
        files.SetAttributes(entries[i], fileattr::kNormal);
        files.Delete(entries[i]);
        files.RemoveFolder(entries[i]);
    }
    files.RemoveFolder(folder);
}

} // namespace

void AddExternalUpgradeProgram(BoundedList<RunProgramItem, 100>& runPrograms,
                               const std::string& externalProgram, const std::string& programPath,
                               StepLog& log) {
    // An empty program name leaves the list as it was.
    if (externalProgram.empty()) return;
    log.LogStep(" - An external upgrade program was specified for upgrading FROM the version "
                "found");
    log.LogStep(" - Adding external upgrade program to the beginning of the RUNPROGRAM list for "
                "execution at the end of installation");
    // The list is rebuilt with the new item first. Appending stops at the bound of 100, so a full
    // list keeps only its first 99 old items.
    BoundedList<RunProgramItem, 100> moved;
    (void)moved.Append({externalProgram + " " + programPath, true});
    for (const RunProgramItem& item : runPrograms)
        if (!moved.Append(item)) break;
    runPrograms = std::move(moved);
}

// On failure, result is set and the path returned is empty, so callers check result before they
// use the path.
std::string UpgradeStage::UpgradeTempFolder(InstallContext& context, StageResult& result) {
    if (WinError error = EnsureRunTempFolder(context)) {
        result = Failed(error);
        return {};
    }
    return context.paths.runTempFolder + "\\QVLUpgradeTemp";
}

// Cleared first, so every early return reports false.
StageResult UpgradeStage::PreinstallUpgrade(InstallContext& context, bool& removedOldVersion) {
    removedOldVersion = false;
    InstallStepLog log(context.log);
    FileSystem& files = context.services.files;
    const PreviousInstall none;
    // Without a previous install, a default PreviousInstall is used and its paths are empty.
    const PreviousInstall& previous = context.previous ? *context.previous : none;
    log.LogStep(" - BEGIN Preinstall Upgrade Processing");

    if (!context.items.upgradeFiles.Empty()) {
        log.LogStep(" - Insert old version/new version paths into the upgrade files if not "
                    "specified");
        const VirtualStoreSubstitution store(
            files, services_.shellFolders,
            {static_cast<int>(context.machine.osMajor), context.settings.noVirtualStoreProcess,
             previous.previousFolder, context.run.programFilesFolder});
        // Each source is completed with the previous folder and the program path, then passed
        // through the VirtualStore lookup.
        CompleteUpgradePaths(context.items.upgradeFiles, previous.previousFolder,
                             context.ProgramPath(), [&store](const std::string& source) {
                                 return store.SubstituteVirtualStoreSource(source);
                             });

        log.LogStep(" - Make temporary upgrade location");
        StageResult result;
        tempFolder_ = UpgradeTempFolder(context, result);
        if (result.Failed()) return result;
        // A folder left by an earlier run is emptied and removed. It is then made again, so it
        // holds only this run's files and its creation is journaled.
        if (FolderExists(files, tempFolder_)) {
            log.LogStep(" - Temporary upgrade location already exists - removing it before we "
                        "continue");
            RemoveLeftover(files, tempFolder_);
        }
        // If the folder cannot be made, the stage fails before any file is saved or the old
        // version is touched.
        if (WinError error = files.CreateFolder(tempFolder_)) return Failed(error);
        context.journal.Append(undo::FolderMade{tempFolder_});
        log.LogStep(" - Temporary location made in: " + tempFolder_);
        log.LogStep(" - Copy files listed in Upgrade section to the temporary location");
        // Without the list nothing would come back: the upgrade stops while the old version
        // is still there, and the rollback puts the saved files back.
        if (WinError error = SaveUpgradeFiles(
                {files, log, context.run.cdFlagPresent, &context.journal},
                context.items.upgradeFiles, tempFolder_, context.settings.upgradeLeaveOld))
            return Failed(error);
    }

    // The old version stays installed. SaveUpgradeFiles was given the same flag.
    if (context.settings.upgradeLeaveOld) {
        log.LogStep(" - The OLD version will NOT be removed");
    } else {
        RemovalResult removal =
            RemoveOldVersion({files, services_.runner, services_.waiting, log},
                             {previous.previousUninstallerPath, previous.previousUninstallFile},
                             {context.settings.upgradeLeaveOldRegistry, context.run.quiet});
        if (removal.failure) {
            // Code 0 and empty text, because the report carries the details.
            StageResult failed = StageResult::Failure(0, "", removal.failure);
            // The removal has logged its own critical line.
            failed.writeCriticalError = removal.failure->messageNumber == 37;
            return failed;
        }
        // These statements are non-empty only when the old registry was left.
        context.tally.takenOverRegistry = std::move(removal.takenOverRegistry);
        removedOldVersion = true;
        // The old version's uninstaller may have taken the folder the new one goes into.
        const std::string& folder = context.ProgramPath();
        // Compared ignoring case. The folder is journaled only when its creation succeeds, so a
        // rollback never removes a folder that already existed.
        if (text::CompareIgnoringCase(folder, previous.previousFolder) == 0) {
            log.LogStep(" - Since the 2 folders are the same, attempt re-creating the folder "
                        "(just in case...)");
            if (files.CreateFolder(folder) == winerr::kSuccess)
                context.journal.Append(undo::FolderMade{folder});
        }
    }
    log.LogStep(" - END Preinstall Upgrade Processing");
    log.WriteLogLine("");
    return StageResult::Continue();
}

StageResult UpgradeStage::PostcopyUpgrade(InstallContext& context) {
    InstallStepLog log(context.log);
    log.LogStep(" - BEGIN Postcopy Upgrade Processing");
    if (!context.items.upgradeFiles.Empty()) {
        log.LogStep(" - Copy files listed in Upgrade section from temporary location to the NEW "
                    "location");
        RestoredUpgradeFiles restored = RestoreUpgradeFiles(
            {context.services.files, log, context.run.cdFlagPresent, &context.journal}, tempFolder_,
            context.tally.createdFolders, [&context] { context.observer.PumpEvents(); });
        // Each restored file drops the size recorded for it by the copy and joins the installed
        // list.
        for (std::string& file : restored.installedFiles) {
            context.tally.placedSizes.erase(file); // restored over what the copy placed
            context.tally.installedFiles.push_back(std::move(file));
        }
        // Kept for DiscardSavedFiles, which receives this list together with the temp folder.
        restoredCopies_ = std::move(restored.restoredCopies);
        // The user's files are still saved: the rollback puts them back where they were.
        if (restored.listError) return Failed(restored.listError);
    }
    // Runs even without upgrade files. With no previous install, the empty name adds nothing.
    AddExternalUpgradeProgram(context.items.runPrograms,
                              context.previous ? context.previous->externalUpgradeProgram : "",
                              context.ProgramPath(), log);
    log.LogStep(" - END Postcopy Upgrade Processing");
    return StageResult::Continue();
}

void UpgradeStage::DiscardSavedFiles(InstallContext& context) {
    // tempFolder_ is set only when there were upgrade files to save, so otherwise there is nothing
    // to discard.
    if (tempFolder_.empty()) return;
    InstallStepLog log(context.log);
    DiscardSavedUpgradeFiles({context.services.files, log, context.run.cdFlagPresent}, tempFolder_,
                             restoredCopies_);
    // Cleared so that a second call does not pass the same list again.
    restoredCopies_.clear();
}

} // namespace qvl
