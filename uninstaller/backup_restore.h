#pragma once
// Puts back the files the installation replaced: ordinary files listed in
// OverwriteFileBackups\<m>\ovindex.dat, and system files kept in
// SystemFileBackups\<n> (a "64BITQVL" name prefix marks the 64-bit system
// folder). The backup folders go once they are empty.

#include "setup/platform/file_system.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/uninstall_services.h"

#include <string>

namespace qvl::uninstaller {

class BackupRestore {
  public:
    BackupRestore(FileSystem& files, UninstallServices& services, const UninstallMachine& machine,
                  RemovalReport& report, std::string installFolder)
        : files_(files), services_(services), machine_(machine), report_(report),
          installFolder_(std::move(installFolder)) {}

    void RestoreOverwritten(int folderNumber);
    void RestoreSystemFiles(int folderNumber);

  private:
    // Copies backup over target; a target in use is replaced at the restart.
    // False when nothing could be put in place.
    bool PutBack(const std::string& backup, const std::string& target);
    void RemoveEmptied(const std::string& folder, const std::string& parent);

    FileSystem& files_;
    UninstallServices& services_;
    const UninstallMachine& machine_;
    RemovalReport& report_;
    std::string installFolder_;
};

} // namespace qvl::uninstaller
