#pragma once
// What the copy engine does with one install item and each of its files,
// decided from facts the applier gathers. Nothing here touches the system.

#include "setup/definition/item_lists.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

enum class ItemKind {
    FolderNotFound, // a folder token could not be resolved
    SystemFile,     // handed to the system-file replacement
    Wildcard,       // "*." in the source name
    Uninstaller,    // item 1 with uninstall support
    SingleFile,
};

struct ItemFacts {
    const InstallItem& item;
    bool isUninstallerSlot = false;
    std::string systemFolder;
};
ItemKind ClassifyInstallItem(const ItemFacts& facts);

// A path cut at its last backslash; both parts are the whole path when it
// has none.
struct PathParts {
    std::string folder;
    std::string name;
};
PathParts SplitAtLastBackslash(const std::string& path);

enum class FileAction {
    Copy,                 // the target is missing
    Keep,                 // present, and the item does not overwrite
    BackUpAndReplace,     // back up, delete, copy
    BackUpReplaceRestore, // the same, then give the new file the old attributes (patches)
    StopForRestart,       // a wildcard file already in the installation folder
    KeepForProtection,    // a wildcard file that exists outside the installation folder
};

// A patch replaces whatever its items name.
FileAction DecideSingleFile(bool targetExists, bool isPatch, int16_t overwriteMode);
FileAction DecideWildcardFile(bool targetExists, bool isPatch, bool destinationInInstallFolder);

// Files that only replace an older version (the uninstaller, system files).
enum class VersionedAction {
    CopyNew,              // nothing there yet
    Replace,              // the source is newer
    KeepSame,             // equal versions
    KeepOlder,            // the source is older
    KeepUnreadableSource, // no version in the source: nothing is copied
    KeepUnreadableTarget, // no version in the present file: nothing is copied
};
struct VersionFacts {
    bool targetExists = false;
    std::optional<std::string> sourceVersion; // empty when unreadable
    std::optional<std::string> targetVersion;
};
VersionedAction DecideVersionedFile(const VersionFacts& facts);

// Which deletion was running when an operation failed.
enum class InUseMarker { None, SystemFile, SingleFile, Wildcard };

enum class FailureAction {
    Ignore,                // go on with the next step
    ParkForRestart,        // the file is in use: replace it at the next restart
    FailInstall,           // critical-error block, rollback, message 37
    FailInstallWithoutLog, // the same without the critical-error block
};
struct FailureFacts {
    InUseMarker marker = InUseMarker::None;
    bool strict = false;   // the item's error mode is 1 or more
    bool tolerant = false; // reading or setting attributes
    int16_t installScope = 0;
    // The source's bytes do not match their checksum: a damaged package is never installed
    // in part, whatever the item's error mode.
    bool damagedSource = false;
};
FailureAction DecideFailure(const FailureFacts& facts);

inline bool IsStrictErrorMode(int16_t errorMode) {
    return errorMode >= 1;
}

// The check made before anything is copied: the number (from 1) of the first
// item whose target already exists in the installation folder, if any.
// Uninstaller, system-file and wildcard items are not checked. exists is
// asked only for items that pass the text tests.
struct ExistingFileCheck {
    bool hasUninstallerSlot = false;
    std::string systemFolder;
    std::string installFolder;
};
std::optional<int> FindItemAlreadyInstalled(const std::vector<InstallItem>& items,
                                            const ExistingFileCheck& check,
                                            const std::function<bool(const std::string&)>& exists);

// Case-blind "contains", as every path test of the engine compares.
bool ContainsIgnoringCase(const std::string& text, const std::string& part);

} // namespace qvl
