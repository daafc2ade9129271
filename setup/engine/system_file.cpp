// ReplaceSystemFile: shared components in the system folders. A file is
// placed only when it is new or newer, the present one is backed up first,
// and an old registered file comes back when the new one cannot register.

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/engine/copy_run.h"
#include "setup/engine/in_use.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/redirection.h"

namespace qvl {

namespace {

// The error number and text handed to Fail each time the redirection state cannot be switched, in
// either direction.
constexpr int32_t kErrorRedirection = 250;
constexpr const char* kRaisedErrorText = "Application-defined or object-defined error";
// The tokens are lowercase and are matched against a lowered copy of the target, so a target
// written with capitals is still found.
constexpr const char* k32BitToken = "<systemfolder32bit>";
constexpr const char* k64BitToken = "<systemfolder64bit>";
// Put before the backup's file name when the replaced file was handled as 64-bit, so "a.dll" is
// backed up as "64BITQVLa.dll".
constexpr const char* k64BitBackupPrefix = "64BITQVL";

// Target with the token replaced by the system folder.
std::string ReplaceToken(const std::string& target, const char* token,
                         const std::string& systemFolder) {
    // The token must be present, which is why callers test HasToken first. Only the first match is
    // replaced. The text around it keeps its case, because substr reads the unlowered target.
    size_t at = text::Lower(target).find(token);
    return target.substr(0, at) + systemFolder + target.substr(at + std::string(token).size());
}

bool HasToken(const std::string& target, const char* token) {
    return text::Lower(target).find(token) != std::string::npos;
}

} // namespace

// Puts the redirection back to this install's default after ReplaceSystemFile switched it: on for
// a 32-bit install, off for a 64-bit one. It does nothing when no switch happened or when Windows
// is 32-bit.
Flow CopyRun::RestoreRedirectionDefault() {
    if (!redirectionToggled_ || !ctx_.machine.is64BitWindows) return Flow::Next;
    FsRedirection& redirection = ctx_.services.redirection;
    if (!ctx_.settings.installAs64Bit) {
        log_.LogStep(" - Previously a system file turned off 64-bit file system redirection so it "
                     "must be re-enabled");
        if (redirection.RevertFsRedirection() != winerr::kSuccess) {
            log_.LogStep(" - ERROR: 64-bit redirection could not be re-enabled.  Install MUST be "
                         "cancelled as the installation otherwise will not be correct!");
            return Fail(kErrorRedirection, kRaisedErrorText);
        }
        log_.LogStep(" - 64-bit file system redirection turned back on successfully");
    } else {
        log_.LogStep(" - Previously a system file turned on 64-bit file system redirection so it "
                     "must be turned back off");
        if (redirection.DisableFsRedirection() != winerr::kSuccess) {
            log_.LogStep(" - ERROR: 64-bit redirection could not be turned back off.  Install "
                         "MUST be cancelled as the installation otherwise will not be correct!");
            return Fail(kErrorRedirection, kRaisedErrorText);
        }
        log_.LogStep(" - 64-bit file system redirection turned back off successfully");
    }
    // The flag is cleared only after a successful switch, so a failed attempt leaves it set and a
    // later call tries again.
    redirectionToggled_ = false;
    return Flow::Next;
}

// Makes ProgramPath\SystemFileBackups, then the lowest numbered subfolder not yet present. For
// example, with 1 and 2 present it makes 3 and stores 3 in the tally for this run's backups.
Flow CopyRun::MakeSystemBackupFolder(const ItemRun& run) {
    std::string top = ctx_.ProgramPath() + "\\SystemFileBackups";
    log_.LogStep(" - Make SystemFileBackups folder");
    WinError error = files_.CreateFolder(top);
    // The top folder is journalled only when this call made it. A folder that is already there is
    // fine, and any other error stops here only when OnError answers Fail.
    if (error == winerr::kSuccess)
        ctx_.journal.Append(undo::FolderMade{top});
    else if (error != winerr::kAlreadyExists && OnError(error, run) == Flow::Fail)
        return Flow::Fail;
    log_.LogStep(" - SystemFileBackups folder created");
    int32_t number = 1;
    while (FolderExists(files_, top + "\\" + std::to_string(number)))
        ++number;
    log_.LogStep(" - Make SystemFileBackups #" + std::to_string(number) + " folder");
    std::string numbered = top + "\\" + std::to_string(number);
    error = files_.CreateFolder(numbered);
    // Without the numbered folder there is nowhere to put backups, so the item ends unless OnError
    // fails the run.
    if (error != winerr::kSuccess)
        return OnError(error, run) == Flow::Fail ? Flow::Fail : Flow::EndItem;
    ctx_.journal.Append(undo::FolderMade{numbered});
    log_.LogStep(" - SystemFileBackups #" + std::to_string(number) + " folder created");
    ctx_.tally.systemBackupFolderNumber = number;
    return Flow::Next;
}

// Places one system file. The tokens are resolved, with the redirection switched when needed. A
// new file is then copied and registered, while an existing one is replaced only by a newer
// version, after it has been unregistered and backed up.
Flow CopyRun::ReplaceSystemFile(ItemRun& run) {
    InstallItem& item = run.item;
    const std::string& systemFolder = ctx_.run.systemFolder;
    FsRedirection& redirection = ctx_.services.redirection;
    bool is64 = ctx_.settings.installAs64Bit;

    // is64 starts as the install's bitness and then follows the folder that the token names,
    // because it selects the registration done below.
    if (HasToken(item.target, k32BitToken)) {
        log_.LogStep(" - This system file needs to go in 32-bit system folder");
        item.target = ReplaceToken(item.target, k32BitToken, systemFolder);
        // Both tokens become the same systemFolder, and the redirection state set here decides
        // which physical folder that path reaches. A 64-bit install turns redirection on to reach
        // the 32-bit folder.
        if (ctx_.settings.installAs64Bit && ctx_.machine.is64BitWindows) {
            log_.LogStep(" - Turning on 64-bit file system redirection");
            if (redirection.RevertFsRedirection() != winerr::kSuccess) {
                log_.LogStep(" - ERROR: 64-bit redirection could not be enabled.  Install MUST "
                             "be cancelled as the installation otherwise will not be correct!");
                return Fail(kErrorRedirection, kRaisedErrorText);
            }
            log_.LogStep(" - 64-bit file system redirection turned on successfully");
            is64 = false;
            redirectionToggled_ = true;
        }
    }
    if (HasToken(item.target, k64BitToken)) {
        log_.LogStep(" - This system file needs to go in 64-bit system folder");
        // 32-bit Windows has no 64-bit folder, so the item is skipped without an error.
        if (!ctx_.machine.is64BitWindows) {
            log_.LogStep(" - This OS is only 32-bit and thus this file cannot go to the 64-bit "
                         "system folder as it doesn't exist!");
            return Flow::EndItem;
        }
        item.target = ReplaceToken(item.target, k64BitToken, systemFolder);
        // A 32-bit install turns redirection off to reach the 64-bit folder.
        // RestoreRedirectionDefault switches it back later.
        if (!ctx_.settings.installAs64Bit) {
            log_.LogStep(" - Turning off 64-bit file system redirection");
            if (redirection.DisableFsRedirection() != winerr::kSuccess) {
                log_.LogStep(" - ERROR: 64-bit redirection could not be disabled.  Install MUST "
                             "be cancelled as the installation otherwise will not be correct!");
                return Fail(kErrorRedirection, kRaisedErrorText);
            }
            log_.LogStep(" - 64-bit file system redirection turned off successfully");
            redirectionToggled_ = true;
        }
        is64 = true;
    }
    const std::string& source = item.source;
    const std::string& target = item.target;

    // A file that is not yet present needs no version check and no backup. It is journalled with
    // the SystemFile role, so a rollback keeps it.
    if (!PathExists(files_, target)) {
        log_.LogStep(" - File does not already exist in system folder");
        log_.LogStep(" - Copying file");
        WinError error = CopyFileOver(files_, source, target, ctx_.run.cdFlagPresent);
        if (error != winerr::kSuccess) {
            // The rollback keeps system files: a copy cut short goes now.
            RemovePartialCopy(target, false);
            return OnError(error, run);
        }
        ctx_.journal.Append(undo::FilePlaced{target, undo::FileRole::SystemFile});
        log_.LogStep(is64 ? " - Register the file (64-bit)" : " - Register the file (32-bit)");
        // A failed registration is accepted here, because there was no earlier registration to
        // lose.
        bool registered = registration_.Register(systemFolder, target, is64);
        if (registered) ctx_.journal.Append(undo::SystemFileRegistered{target, is64});
        log_.LogStep(registered ? " - File registration succeeded"
                                : " - File registration failed but this is OK for this file "
                                  "because the file is not self-registration capable");
        return Flow::EndItem;
    }

    log_.LogStep(" - The system file already exists");
    log_.LogStep(" - Getting source file version info");
    // When either side has no version info, the present file is left untouched and the item ends
    // without an error.
    std::optional<std::string> sourceVersion = ReadVersion(source);
    if (!sourceVersion) {
        log_.LogStep(" - Cannot get version info for the source file...file NOT copied!!!");
        return Flow::EndItem;
    }
    log_.LogStep(" - Source version: " + *sourceVersion);
    log_.LogStep(" - Getting file version info on already existing file");
    std::optional<std::string> targetVersion = ReadVersion(target);
    if (!targetVersion) {
        log_.LogStep(" - Cannot get version info for the target file...file NOT copied!!!");
        return Flow::EndItem;
    }
    log_.LogStep(" - Target version: " + *targetVersion);
    CompareLogged(*sourceVersion, *targetVersion);
    // A source that is the same or older ends the item. Every other outcome falls through to the
    // replacement.
    switch (DecideVersionedFile({true, sourceVersion, targetVersion})) {
    case VersionedAction::KeepSame:
        log_.LogStep(" - The file versions are the same so don't copy");
        return Flow::EndItem;
    case VersionedAction::KeepOlder:
        log_.LogStep(" - The source is older than the already existing file - don't copy");
        return Flow::EndItem;
    default:
        log_.LogStep(" - The source version is greater than the one already existing");
        break;
    }

    log_.LogStep(is64 ? " - Unregister existing file (64-bit)"
                      : " - Unregister existing file (32-bit)");
    // The result is kept so that RegisterAndSettle can bring the old file back when the old file
    // was registered and the new one fails to register.
    bool wasRegistered = registration_.Unregister(systemFolder, target, is64);
    log_.LogStep(" - Get existing file attributes");
    AttributesResult old = files_.GetAttributes(target);
    // The attributes fall back to 0 when they cannot be read, and they are put on the target
    // later. Normal attributes let the following delete and copy work on a read-only file.
    uint32_t attributes = old.error == winerr::kSuccess ? old.attributes : 0;
    log_.LogStep(" - Set existing file attribute to normal");
    files_.SetAttributes(target, fileattr::kNormal);

    // The count rises by one for each backup. The first backup, or any backup made while no
    // numbered folder exists yet (number 0), makes the folder. On failure the count is lowered
    // again, so the next file retries with a count of 1.
    if (++ctx_.tally.systemBackupCount == 1 || ctx_.tally.systemBackupFolderNumber == 0) {
        Flow made = MakeSystemBackupFolder(run);
        if (made != Flow::Next) {
            --ctx_.tally.systemBackupCount;
            return made;
        }
    }
    log_.LogStep(" - Copy the existing file to the SystemFileBackups folder");
    // For folder 2 and a 64-bit file named a.dll, this gives
    // ProgramPath\SystemFileBackups\2\64BITQVLa.dll.
    std::string backup = ctx_.ProgramPath() + "\\SystemFileBackups\\" +
                         std::to_string(ctx_.tally.systemBackupFolderNumber) + "\\";
    if (is64) {
        log_.LogStep(" - Add 64-bit flag so uninstaller knows it's a 64-bit file");
        backup += k64BitBackupPrefix;
    }
    backup += run.target.name;
    // A nonzero WinError means failure. The counter and the file's attributes are set back to what
    // they were before this file.
    if (WinError error = CopyFileOver(files_, target, backup, ctx_.run.cdFlagPresent)) {
        // Without its backup the present file stays, whatever the error mode.
        RemovePartialCopy(backup, false);
        --ctx_.tally.systemBackupCount;
        files_.SetAttributes(target, attributes);
        return OnError(error, run) == Flow::Fail ? Flow::Fail : Flow::EndItem;
    }
    // Journalled with restoreOnRollback false, so the rollback does not put a replaced system file
    // back.
    ctx_.journal.Append(undo::FileBackedUp{target, backup, false});
    ctx_.observer.PumpEvents();

    log_.LogStep(" - Delete the existing file");
    // When the present file cannot be deleted, the item is handed to OnInUse with the SystemFile
    // marker, and its Flow becomes this item's result.
    if (WinError error = files_.Delete(target))
        return OnInUse(error, run, InUseMarker::SystemFile, source, target, is64);
    log_.LogStep(" - Copy the source file to target");
    if (WinError error = CopyFileOver(files_, source, target, ctx_.run.cdFlagPresent)) {
        // The rollback does not put replaced system files back: the present
        // file comes back from its backup now, registered as it was.
        Flow flow = RestoreReplacedFile(error, run, target, backup, attributes, false);
        // The old file was unregistered above, so it is registered again unless the restore failed
        // the run.
        if (flow != Flow::Fail && wasRegistered) registration_.Register(systemFolder, target, is64);
        return flow == Flow::Fail ? Flow::Fail : Flow::EndItem;
    }
    ctx_.journal.Append(undo::FilePlaced{target, undo::FileRole::SystemFile});
    ctx_.observer.PumpEvents();
    log_.LogStep(" - Set the file attributes of the target to match the file that already existed");
    // The new file takes the attributes that the replaced file had.
    files_.SetAttributes(target, attributes);
    return RegisterAndSettle(run, is64, wasRegistered, attributes, backup);
}

// Registers the new system file. When that fails although the replaced file had been registered,
// the backup is copied back, deleted from the backups, and the old file is registered again.
Flow CopyRun::RegisterAndSettle(const ItemRun& run, bool is64, bool wasRegistered,
                                uint32_t attributes, const std::string& backup) {
    const std::string& systemFolder = ctx_.run.systemFolder;
    const std::string& target = run.item.target;
    log_.LogStep(is64 ? " - Register the file (64-bit)" : " - Register the file (32-bit)");
    bool registered = registration_.Register(systemFolder, target, is64);
    if (registered) ctx_.journal.Append(undo::SystemFileRegistered{target, is64});
    // This counts as success when the new file registered, or when the old one was not registered
    // either, so nothing was lost.
    if (!wasRegistered || registered) {
        log_.LogStep(registered ? " - File registration succeeded"
                                : " - File registration failed but this is OK for this file "
                                  "because the file is not self-registration capable");
        log_.LogStep(" - Done processing this file");
        return Flow::Next;
    }

    log_.LogStep(" - Registration failed but the original file WAS originally registered - there "
                 "is a problem so we'll try to restore the original file from the backup");
    log_.LogStep(" - Set the target file attribute to normal");
    files_.SetAttributes(target, fileattr::kNormal);
    log_.LogStep(" - Delete the target file");
    // A failed delete stops here only when OnError answers Fail; otherwise the backup is still
    // copied to the target.
    if (WinError error = files_.Delete(target))
        if (OnError(error, run) == Flow::Fail) return Flow::Fail;
    log_.LogStep(" - Copy the original existing file from the SystemFileBackups folder back to "
                 "the target folder");
    if (is64) log_.LogStep(" - This file is a 64-bit file");
    if (WinError error = CopyFileOver(files_, backup, target, ctx_.run.cdFlagPresent))
        // The backup stays where it is when the old file could not come back.
        return OnError(error, run) == Flow::Fail ? Flow::Fail : Flow::EndItem;
    log_.LogStep(" - Delete the original existing file from the SystemFileBackups folder");
    if (is64) log_.LogStep(" - This is a 64-bit file");
    // The count drops only when the backup is really gone, so it matches the backups left in the
    // folder.
    if (files_.Delete(backup) == winerr::kSuccess) --ctx_.tally.systemBackupCount;
    ctx_.observer.PumpEvents();
    log_.LogStep(" - Set the file attributes back to the original attributes");
    files_.SetAttributes(target, attributes);
    log_.LogStep(" - Try to register the restored file");
    log_.LogStep(is64 ? " - Register the file (64-bit)" : " - Register the file (32-bit)");
    // A second registration failure does not stop the install: the user is warned that the file
    // may be corrupt, and the item still answers Next.
    if (registration_.Register(systemFolder, target, is64)) return Flow::Next;
    log_.LogStep(" - Registration failed again - this means that the file which was originally "
                 "registered on the system is no longer registered...this isn't good");
    log_.LogStep(" - Original file may be corrupt. Display message to user and then continue "
                 "installation");
    ctx_.observer.ShowNotice(
        Report::Notice("ERROR: A serious problem occurred!  The SYSTEM file: " + target +
                       " may be corrupted! Installation will now "
                       "continue!"));
    return Flow::Next;
}

} // namespace qvl
