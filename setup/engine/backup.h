#pragma once
// BackupOverwrittenFile: before the copy engine replaces an existing file it
// copies it into OverwriteFileBackups\m under the installation folder and
// writes a line of ovindex.dat, so that a rollback now, or the uninstaller
// later, can put it back.

#include "setup/platform/output_file.h"
#include "setup/platform/win_errors.h"

#include <memory>
#include <string>

namespace qvl {

struct InstallContext;

inline constexpr const char* kOverwriteBackupsFolder = "OverwriteFileBackups";
inline constexpr const char* kOverwriteIndexName = "ovindex.dat";

// The name a backup gets in a folder where `name` may be taken: the numbers
// 1, 2, 3 ... are appended one after the other until exists says no
// (a.dll, a.dll1, a.dll12, a.dll123).
template <typename Exists> std::string FreeBackupName(std::string name, Exists&& exists) {
    for (int next = 1; exists(name); ++next)
        name += std::to_string(next);
    return name;
}

class OverwriteBackups {
  public:
    explicit OverwriteBackups(InstallContext& context) : context_(context) {}

    // Called after tally.overwriteCount was raised. The first failure ends
    // the backup and is the result; the caller follows the item's error mode.
    WinError BackupOverwrittenFile(const std::string& existingFile, const std::string& name);
    // The backup the last successful call made.
    const std::string& LastBackup() const { return lastBackup_; }

    bool IndexOpen() const { return index_ != nullptr; }
    void CloseIndex();
    // OverwriteFileBackups\m, empty before the first backup of the run.
    std::string NumberedFolder() const;
    std::string IndexPath() const { return NumberedFolder() + "\\" + kOverwriteIndexName; }

  private:
    WinError MakeNumberedFolder();
    WinError OpenIndex();
    WinError MakeFolder(const std::string& path);

    InstallContext& context_;
    std::unique_ptr<OutputFile> index_;
    std::string lastBackup_;
};

} // namespace qvl
