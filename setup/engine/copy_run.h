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
#include "setup/engine/versions.h"

#include <optional>
#include <string>

namespace qvl {

class InstallLog;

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
    // size: the bytes placed, when the listing of the source gave them.
    void PlaceFile(const std::string& path, std::optional<uint64_t> size = std::nullopt);

    // copy_wildcard_items.cpp
    Flow CopyWildcard(ItemRun& run);
    Flow CopyWildcardFile(const ItemRun& run, const std::string& from, const std::string& to,
                          const FindEntry& source, bool inInstallFolder, bool& stopFolder);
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
