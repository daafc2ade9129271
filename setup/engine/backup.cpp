/*
 * Keeps copies of files the copy engine overwrites. The first backup of a run makes a numbered
 * folder under OverwriteFileBackups and stores its number in the shared tally. It then creates
 * ovindex.dat there, or opens it for append, and later backups reuse both. Each backup gets a free
 * name, is journalled before it is copied, and adds a "name<TO>original" line to the index.
 * CloseIndex ends the index; a later backup reopens it for append.
 */
#include "setup/engine/backup.h"

#include "setup/base/file_helpers.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/file_system.h"

namespace qvl {

std::string OverwriteBackups::NumberedFolder() const {
    // Number 0 means no folder has been chosen yet in this run.
    if (context_.tally.overwriteFolderNumber == 0) return {};
    return context_.ProgramPath() + "\\" + kOverwriteBackupsFolder + "\\" +
           std::to_string(context_.tally.overwriteFolderNumber);
}

WinError OverwriteBackups::MakeFolder(const std::string& path) {
    WinError error = context_.services.files.CreateFolder(path);
    // Only folders that were actually created are journalled, so a rollback removes no folder that
    // was there before.
    if (error == winerr::kSuccess) context_.journal.Append(undo::FolderMade{path});
    return error;
}

WinError OverwriteBackups::MakeNumberedFolder() {
    FileSystem& files = context_.services.files;
    InstallLog& log = context_.log;
    std::string top = context_.ProgramPath() + "\\" + kOverwriteBackupsFolder;
    int32_t number = 1;
    // A fresh top folder always starts at 1. Otherwise the first unused number is taken: with 1
    // and 3 present this picks 2, not 4.
    if (!FolderExists(files, top)) {
        log.LogStep(" - Make OverwriteFileBackups folder");
        if (WinError error = MakeFolder(top)) return error;
        context_.observer.PumpEvents();
        if (WinError error = MakeFolder(top + "\\1")) return error;
        log.LogStep(" - OverwriteFileBackups folder created");
    } else {
        while (FolderExists(files, top + "\\" + std::to_string(number)))
            ++number;
        log.LogStep(" - Make OverwriteFileBackups #" + std::to_string(number) + " folder");
        if (WinError error = MakeFolder(top + "\\" + std::to_string(number))) return error;
        log.LogStep(" - OverwriteFileBackups #" + std::to_string(number) + " folder created");
    }
    // The number is stored only after the folder exists; a failure leaves it 0.
    context_.tally.overwriteFolderNumber = number;
    return winerr::kSuccess;
}

WinError OverwriteBackups::OpenIndex() {
    FileSystem& files = context_.services.files;
    std::string path = IndexPath();
    bool existed = PathExists(files, path);
    if (!existed) {
        context_.log.LogStep(" - Start OverwriteFileBackups index file in folder " +
                             std::to_string(context_.tally.overwriteFolderNumber));
    } else {
        context_.log.LogStep(" - Open OverwriteFileBackups index file for append");
        // FinishEngine makes the index read-only, so the attributes are reset before it is opened
        // for append.
        files.SetAttributes(path, fileattr::kNormal);
    }
    // A new index is journalled before it is made: a creation cut short leaves
    // a file too.
    if (!existed) context_.journal.Append(undo::FilePlaced{path, undo::FileRole::Support});
    OpenOutputResult opened = context_.services.outputs.OpenOutput(
        path, existed ? OutputMode::Append : OutputMode::Create);
    // On failure index_ stays null, and the next backup tries to open it again.
    if (opened.error != winerr::kSuccess) return opened.error;
    index_ = std::move(opened.file);
    return winerr::kSuccess;
}

WinError OverwriteBackups::BackupOverwrittenFile(const std::string& existingFile,
                                                 const std::string& name) {
    FileSystem& files = context_.services.files;
    // The numbered folder is chosen once per run; a run whose first backup
    // failed tries again with the next file.
    if (context_.tally.overwriteFolderNumber == 0)
        if (WinError error = MakeNumberedFolder()) return error;
    if (!index_)
        if (WinError error = OpenIndex()) return error;

    context_.log.LogStep(" - Back up original file to OverwriteFileBackups folder");
    std::string folder = NumberedFolder();
    auto taken = [&](const std::string& candidate) {
        return PathExists(files, folder + "\\" + candidate);
    };
    std::string backupName = name;
    if (taken(backupName)) {
        context_.log.LogStep(" - A file with that name already exists in the backup folder - "
                             "renaming");
        // FreeBackupName appends digits until the name is free: if a.dll is taken, a.dll1 is tried
        // next.
        backupName = FreeBackupName(backupName, taken);
    }
    std::string backup = folder + "\\" + backupName;
    // The free name is journalled before the copy, so that a backup cut short
    // does not stay behind; it is deleted at once when the copy fails.
    context_.journal.Append(undo::FilePlaced{backup, undo::FileRole::Support});
    if (WinError error = CopyFileOver(files, existingFile, backup, context_.run.cdFlagPresent)) {
        files.SetAttributes(backup, fileattr::kNormal);
        files.Delete(backup);
        return error;
    }
    // Recorded only after the copy succeeded; it pairs the original path with its backup.
    context_.journal.Append(undo::FileBackedUp{existingFile, backup, true});
    lastBackup_ = backup;
    // The index holds the backup's bare name, relative to the numbered folder. A write error is
    // the result even though the backup and lastBackup_ are already in place.
    return index_->Write(backupName + "<TO>" + existingFile + "\r\n");
}

void OverwriteBackups::CloseIndex() {
    // Does nothing when no index is open, so it may be called on every failure path.
    if (!index_) return;
    index_->Close();
    index_.reset();
}

} // namespace qvl
