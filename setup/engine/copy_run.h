#pragma once
// One run of the copy engine: its counters, the open overwrite index, the
// redirection state of system files and the failure that ends it. Shared by
// the files that carry out the different kinds of items.

#include "setup/base/folder_maker.h"
#include "setup/engine/backup.h"
#include "setup/engine/copy_decisions.h"
#include "setup/engine/copy_engine.h"
#include "setup/engine/copy_progress.h"
#include "setup/engine/registration.h"
#include "setup/engine/undo_journal.h"
#include "setup/engine/versions.h"

#include <optional>
#include <set>
#include <string>

namespace qvl {

class InstallLog;

// The name an existing uninstaller's backup gets beside the new one's
// temporary copy: this prefix and its own name.
inline constexpr const char* kOldUninstallerPrefix = "QVLold-";

// How an item goes on after a step.
enum class Flow {
    Next,    // the next step (or file)
    EndItem, // the item is done
    Fail,    // the installation failed; failure_ holds why
};

struct ItemRun {
    int number = 0;
    InstallItem& item;
    bool strict = false;
    PathParts target;
    PathParts source;
};

class CopyRun {
  public:
    CopyRun(InstallContext& context, CopyEngineServices& services);
    StageResult Run();

  private:
    // copy_engine.cpp
    bool TargetsAlreadyInstalled();
    Flow RunItem(int number);
    Flow MakeTargetFolder(const std::string& folder, const ItemRun& run);
    void FinishEngine();
    void ShowNoticeAtLevelsZeroAndTwo(const Report& report);

    // Failure handling: a plain error follows the item's error mode; an error
    // while deleting an existing file hands the file to the in-use replacement.
    Flow OnError(WinError error, const ItemRun& run);
    Flow OnInUse(WinError error, const ItemRun& run, InUseMarker marker, const std::string& source,
                 const std::string& target, bool is64);
    Flow Fail(int32_t number, const std::string& description, bool criticalBlock = true);

    // copy_files.cpp
    Flow CopySingleFile(ItemRun& run);
    Flow CopyUninstaller(ItemRun& run);
    // Reads a file's version into text; logs nothing.
    std::optional<std::string> ReadVersion(const std::string& path);
    int16_t CompareLogged(const std::string& source, const std::string& target);
    void RestoreAttributesForPatch(const std::string& target, uint32_t attributes);
    // A file about to be placed where none was: journalled before the copy
    // starts, so that a rollback (or the replay of a killed run) also removes
    // a copy cut short. Deleting a file that is not there counts as undone.
    void JournalNewFile(const std::string& path, undo::FileRole role = undo::FileRole::Product);
    // A placed product file goes on the uninstaller's list; size: the bytes
    // placed, when the listing of the source gave them.
    void ListPlacedFile(const std::string& path, std::optional<uint64_t> size = std::nullopt);
    // After a failed copy: the partly written target is deleted at once (for
    // a lenient item nobody else would); one that cannot be deleted goes on
    // the uninstaller's list instead, so it is not left behind.
    void RemovePartialCopy(const std::string& path, bool listIfKept);
    // A replacement whose copy failed after the original was backed up and
    // deleted: the original comes back from its backup with its attributes,
    // then the error follows the item's mode. Without the original back the
    // installation fails whatever the mode, and the rollback tries again.
    Flow RestoreReplacedFile(WinError error, const ItemRun& run, const std::string& target,
                             const std::string& backup, uint32_t attributes, bool listIfKept);

    // copy_wildcard_items.cpp
    Flow CopyWildcard(ItemRun& run);
    // The names in a target folder before the item copies into it; unknown
    // when the folder could not be listed (then each file is looked for).
    struct TargetNames {
        bool known = false;
        std::set<std::string> upper; // upper-cased names
    };
    TargetNames ListTargetFolder(const std::string& folder, bool madeByThisRun);
    Flow CopyWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                          const FindEntry& source, bool inInstallFolder,
                          const TargetNames& existing, bool& stopFolder);
    Flow CopyNewWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                             const FindEntry& source);
    Flow PatchWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                           const FindEntry& source);

    // system_file.cpp
    Flow ReplaceSystemFile(ItemRun& run);
    Flow RestoreRedirectionDefault();
    Flow MakeSystemBackupFolder(const ItemRun& run);
    Flow RegisterAndSettle(const ItemRun& run, bool is64, bool wasRegistered, uint32_t attributes,
                           const std::string& backup);

    InstallContext& ctx_;
    CopyEngineServices& services_;
    InstallLog& log_;
    FileSystem& files_;
    cVersion version_;
    FolderMaker folders_;
    CopyProgress progress_;
    OverwriteBackups backups_;
    RegSvr32Functions registration_;
    bool redirectionToggled_ = false;
    bool skippedForProtection_ = false;
    std::optional<StageResult> failure_;
};

} // namespace qvl
