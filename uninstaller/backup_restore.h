#pragma once
// Puts back the files the installation replaced: ordinary files listed in
// OverwriteFileBackups\<m>\ovindex.dat, and system files kept in
// SystemFileBackups\<n> (a "64BITQVL" name prefix marks the 64-bit system
// folder). A backup goes once it is back in place; the index and the backup
// folders go last, so that a removal that failed half-way can be run again
// and knows which files are the user's own again.

#include "setup/platform/file_system.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/uninstall_services.h"

#include <string>
#include <vector>

namespace qvl::uninstaller {

class BackupRestore {
  public:
    BackupRestore(FileSystem& files, UninstallServices& services, const UninstallMachine& machine,
                  RemovalReport& report, FileRemoval& removal, std::string installFolder)
        : files_(files), services_(services), machine_(machine), report_(report), removal_(removal),
          installFolder_(std::move(installFolder)) {}

    enum class IndexRead {
        Read,
        Gone,       // removed by an earlier run, which got past every file first
        Unreadable, // reported: which files to put back and which to delete is unknown
    };
    // Reads the index of OverwriteFileBackups\<folderNumber>.
    IndexRead ReadOverwriteIndex(int folderNumber);
    // The files the index puts back: they are replaced, never deleted.
    std::vector<std::string> OverwrittenTargets() const;

    void RestoreOverwritten();
    void RestoreSystemFiles(int folderNumber);
    // The index and the backup folders, once everything else has gone.
    void RemoveBackupFolders();

  private:
    struct Overwritten {
        std::string backupName;
        std::string target;
    };

    // Copies backup over target; a target in use is replaced at the restart.
    // False when nothing could be put in place.
    bool PutBack(const std::string& backup, const std::string& target);
    // False when the backup is gone: an earlier run put it back.
    bool BackupLeft(const std::string& backup);
    void RemoveEmptied(const std::string& folder);

    FileSystem& files_;
    UninstallServices& services_;
    const UninstallMachine& machine_;
    RemovalReport& report_;
    FileRemoval& removal_;
    std::string installFolder_;
    std::string overwriteFolder_; // empty without overwritten files
    std::string systemBackupFolder_;
    std::vector<Overwritten> overwritten_;
};

} // namespace qvl::uninstaller
