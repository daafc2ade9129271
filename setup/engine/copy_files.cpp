// Single-file items and the uninstaller item of the copy engine.

#include "setup/base/file_helpers.h"
#include "setup/engine/copy_run.h"
#include "setup/engine/in_use.h"
#include "setup/engine/install_log.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/error_text.h"

namespace qvl {

// Points the run's one shared version reader at the path and asks it. A file without readable
// version info gives nullopt, so callers can tell a missing version from any text.
std::optional<std::string> CopyRun::ReadVersion(const std::string& path) {
    version_.SetFileName(path);
    if (!version_.VersionInfoSuccess()) return std::nullopt;
    return version_.VersionText();
}

// Logs the numeric form of both versions, so the log shows what was compared. The uninstaller path
// only logs this and leaves the decision to DecideVersionedFile.
int16_t CopyRun::CompareLogged(const std::string& source, const std::string& target) {
    VersionComparison comparison = CompareVersionTexts(source, target);
    log_.LogStep(" - Source version compare: " + FormatVersionNumber(comparison.sourceNumber));
    log_.LogStep(" - Target version compare: " + FormatVersionNumber(comparison.targetNumber));
    return comparison.result;
}

void CopyRun::JournalNewFile(const std::string& path, undo::FileRole role) {
    ctx_.journal.Append(undo::FilePlaced{path, role});
}

// Each call appends, so a path placed twice is listed twice. placedSizes holds one size per path,
// and a call without a size erases any size recorded earlier for that path.
void CopyRun::ListPlacedFile(const std::string& path, std::optional<uint64_t> size) {
    ctx_.tally.installedFiles.push_back(path);
    if (size)
        ctx_.tally.placedSizes[path] = *size;
    else
        ctx_.tally.placedSizes.erase(path);
}

void CopyRun::RemovePartialCopy(const std::string& path, bool listIfKept) {
    if (!PathExists(files_, path)) return;
    log_.LogStep(" - Remove the partly copied file");
    // The attributes go to normal first, since a read-only file cannot be deleted.
    files_.SetAttributes(path, fileattr::kNormal);
    // Removal counts as done when the delete succeeds or when the file is gone anyway, whatever
    // the delete reported.
    if (files_.Delete(path) == winerr::kSuccess || !PathExists(files_, path)) return;
    log_.LogStep(" - The partly copied file could not be removed");
    if (listIfKept) ListPlacedFile(path); // the uninstaller removes it
}

Flow CopyRun::RestoreReplacedFile(WinError error, const ItemRun& run, const std::string& target,
                                  const std::string& backup, uint32_t attributes, bool listIfKept) {
    log_.LogStep(" - The copy failed - put the original file back from its backup");
    // The partial copy is removed without listing it, since the restore below writes over the same
    // path.
    RemovePartialCopy(target, false);
    // An empty backup path counts as a failed restore, so the copy's own error still decides the
    // result below.
    WinError restore = backup.empty()
                           ? winerr::kFileNotFound
                           : CopyFileOver(files_, backup, target, ctx_.run.cdFlagPresent);
    if (restore != winerr::kSuccess) {
        log_.LogStep(" - ERROR: The original file could not be put back");
        // Only here may a leftover go on the uninstaller's list. The installation then fails with
        // the copy's error number and text, not the restore's.
        RemovePartialCopy(target, listIfKept);
        log_.LogStep(" - ERROR " + std::to_string(error) + ": " + DescribeWinError(error));
        return Fail(static_cast<int32_t>(error), DescribeWinError(error));
    }
    // The attributes read before the original was set to normal are put back. The copy error then
    // follows the item's usual error mode.
    files_.SetAttributes(target, attributes);
    log_.LogStep(" - Original file put back");
    return OnError(error, run);
}

void CopyRun::RestoreAttributesForPatch(const std::string& target, uint32_t attributes) {
    log_.LogStep(" - Since this is a patch install, we're going to set the file attributes to "
                 "match the overwritten file");
    log_.LogStep(" - File attributes to set: " + std::to_string(attributes));
    files_.SetAttributes(target, attributes);
    AttributesResult now = files_.GetAttributes(target);
    // Counts as set only when the read succeeds and the attributes match exactly. A mismatch is
    // only logged, and the item still goes on.
    bool set = now.error == winerr::kSuccess && now.attributes == attributes;
    log_.LogStep(set ? " - Attributes set" : " - Attributes NOT set");
}

// Decides from whether the target exists, the patch flag and the overwrite mode. A replacement is
// backed up, cleared and deleted before the copy, and a failed copy is undone as far as it can be.
Flow CopyRun::CopySingleFile(ItemRun& run) {
    InstallItem& item = run.item;
    const bool isPatch = ctx_.run.declaredType == kTypePatch;
    bool exists = PathExists(files_, item.target);
    // The mode is written into the item itself, so a patch replaces an existing file whatever the
    // item declared.
    if (isPatch) item.overwriteMode = 1;
    FileAction action = DecideSingleFile(exists, isPatch, item.overwriteMode);
    if (action == FileAction::Keep) {
        log_.LogStep(" - File already exists and Overwrite mode is 0 - file not overwritten");
        return Flow::EndItem;
    }

    // Stays 0 when the old attributes cannot be read. A restore or a patch then sets the file's
    // attributes to 0.
    uint32_t attributes = 0;
    const bool replaced = action != FileAction::Copy;
    if (replaced) {
        ++ctx_.tally.overwriteCount;
        log_.LogStep(isPatch ? " - The file already exists but this is a patch install so we're "
                               "gonna overwrite it"
                             : " - The file already exists but OverWrite mode is set to 1 so "
                               "we're gonna overwrite it");
        log_.LogStep(" - Change original file attribute to normal");
        AttributesResult old = files_.GetAttributes(item.target);
        if (old.error == winerr::kSuccess) attributes = old.attributes;
        log_.LogStep(" - Original file attributes: " + std::to_string(attributes));
        // The backup is taken first, so that it keeps the old attributes and
        // a rollback restores the file exactly.
        if (WinError error = backups_.BackupOverwrittenFile(item.target, run.target.name)) {
            // Without its backup the old file is kept, whatever the error mode.
            return OnError(error, run) == Flow::Fail ? Flow::Fail : Flow::EndItem;
        }
        // Cleared so that a read-only original can be deleted.
        files_.SetAttributes(item.target, fileattr::kNormal);
        log_.LogStep(" - Remove original file");
        if (WinError error = files_.Delete(item.target))
            return OnInUse(error, run, InUseMarker::SingleFile, item.source, item.target, false);
    }

    log_.LogStep(" - Copying file");
    JournalNewFile(item.target);
    WinError error = CopyFileOver(files_, item.source, item.target, ctx_.run.cdFlagPresent);
    if (error != winerr::kSuccess) {
        Flow flow = Flow::Next;
        if (replaced) {
            // LastBackup is the backup taken above for this same target. listIfKept true puts an
            // undeletable leftover on the uninstaller's list.
            flow = RestoreReplacedFile(error, run, item.target, backups_.LastBackup(), attributes,
                                       true);
        } else {
            // A target that did not exist before: its partial copy is removed, or listed if it
            // cannot be, before the error mode decides.
            RemovePartialCopy(item.target, true);
            flow = OnError(error, run);
        }
        // Only Fail ends the item early. A lenient error drops through to the logging below, and
        // the item still returns Next.
        if (flow == Flow::Fail) return Flow::Fail;
    } else {
        ListPlacedFile(item.target);
    }
    log_.LogStep(run.strict ? " - File copied successfully"
                            : " - Unsure if successful copy - error mode is 0");
    // Only a replaced file that was copied successfully in a patch gets its old attributes here. A
    // failed replacement already had them restored in RestoreReplacedFile.
    if (replaced && isPatch && error == winerr::kSuccess)
        RestoreAttributesForPatch(item.target, attributes);
    return Flow::Next;
}

Flow CopyRun::CopyUninstaller(ItemRun& run) {
    // Always strict, and never parked: the install needs its uninstaller.
    run.strict = true;
    const std::string& source = run.item.source;
    const std::string& target = run.item.target;
    log_.LogStep(" - This is the uninstall file");
    log_.LogStep(" - Check to see if uninstall file already exists");

    // When the target is absent, the file is a plain copy journalled as a support file. It never
    // goes on the uninstaller's list, even when a partial copy cannot be removed.
    if (!PathExists(files_, target)) {
        log_.LogStep(" - Uninstall file does not already exist");
        log_.LogStep(" - Copy the source Uninstall file to the target");
        JournalNewFile(target, undo::FileRole::Support);
        WinError error = CopyFileOver(files_, source, target, ctx_.run.cdFlagPresent);
        if (error != winerr::kSuccess) {
            RemovePartialCopy(target, false);
            return OnError(error, run);
        }
        log_.LogStep(" - Uninstall file copied successfully");
    } else {
        log_.LogStep(" - Uninstall file already exists");
        log_.LogStep(" - Getting version info of the SOURCE Uninstall file");
        // The target's version is read only when the source's was. When either is missing, nothing
        // is compared or logged, and DecideVersionedFile decides from the facts as they stand.
        VersionFacts facts{true, ReadVersion(source), std::nullopt};
        if (facts.sourceVersion) {
            log_.LogStep(" - Source version: " + *facts.sourceVersion);
            log_.LogStep(" - Getting version info of the already existing Uninstall file");
            facts.targetVersion = ReadVersion(target);
        }
        if (facts.sourceVersion && facts.targetVersion) {
            log_.LogStep(" - Target version: " + *facts.targetVersion);
            CompareLogged(*facts.sourceVersion, *facts.targetVersion);
        }
        // Any decision not named below falls to default and leaves the existing uninstaller as it
        // is.
        switch (DecideVersionedFile(facts)) {
        case VersionedAction::KeepSame:
            log_.LogStep(" - They are the same versions - don't copy this file");
            break;
        case VersionedAction::KeepOlder:
            log_.LogStep(" - The source is older than the already existing file - don't copy");
            break;
        case VersionedAction::Replace: {
            log_.LogStep(" - The source Uninstall file is a greater version than the already "
                         "existing one");
            // The earlier installation keeps its uninstaller when this run
            // fails: it is backed up first, and the rollback puts it back.
            const std::string backup =
                run.source.folder + "\\" + kOldUninstallerPrefix + run.target.name;
            log_.LogStep(" - Back up the already existing Uninstall file");
            // Journalled as new before the copy, so a backup cut short is removed on rollback. The
            // FileBackedUp entry is added only once the backup exists.
            JournalNewFile(backup, undo::FileRole::Support);
            if (WinError error = CopyFileOver(files_, target, backup, ctx_.run.cdFlagPresent)) {
                RemovePartialCopy(backup, false);
                return OnError(error, run);
            }
            ctx_.journal.Append(undo::FileBackedUp{target, backup, true});
            ctx_.paths.uninstallerBackup = backup;
            log_.LogStep(" - Set file attributes of already existing Uninstall file to normal");
            files_.SetAttributes(target, fileattr::kNormal);
            log_.LogStep(" - Delete the already existing Uninstall file");
            if (WinError error = files_.Delete(target)) return OnError(error, run);
            log_.LogStep(" - Copy the source Uninstall file to the target");
            if (WinError error = CopyFileOver(files_, source, target, ctx_.run.cdFlagPresent))
                return OnError(error, run);
            log_.LogStep(" - Uninstall file copied successfully");
            break;
        }
        default:
            break;
        }
    }
    log_.LogStep(" - Removing source uninstall file");
    // Reached whether the existing uninstaller was kept or replaced, so the source copy is deleted
    // each time. A failed delete goes through the strict error mode.
    return OnError(files_.Delete(source), run);
}

} // namespace qvl
