/*
 * Holds the copy engine's decisions, none of which touch the system. ClassifyInstallItem sorts an
 * item by text tests on its target and source. The Decide functions map existence, patch,
 * overwrite-mode, version and failure facts to an action. Every path test is a case-blind
 * substring check through ContainsIgnoringCase. FindItemAlreadyInstalled applies similar text
 * filters before it asks the file system about each target.
 */
#include "setup/engine/copy_decisions.h"

#include "setup/base/text.h"
#include "setup/engine/versions.h"

namespace qvl {

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    // An empty part would match every path and turn every file into a system
    // file; no real folder is empty.
    if (part.empty()) return false;
    return text::Lower(text).find(text::Lower(part)) != std::string::npos;
}

ItemKind ClassifyInstallItem(const ItemFacts& facts) {
    const InstallItem& item = facts.item;
    // The order matters: an unresolved folder wins, and a system-folder target is a system file
    // even when its source holds a wildcard.
    if (ContainsIgnoringCase(item.target, "<FOLDERNOTFOUND>")) return ItemKind::FolderNotFound;
    if (ContainsIgnoringCase(item.target, facts.systemFolder) ||
        ContainsIgnoringCase(item.target, "<SYSTEMFOLDER64BIT>") ||
        ContainsIgnoringCase(item.target, "<SYSTEMFOLDER32BIT>"))
        return ItemKind::SystemFile;
    // Only the source's name part is searched, so "C:\\src\\*.dll" is a wildcard.
    if (SplitAtLastBackslash(item.source).name.find("*.") != std::string::npos)
        return ItemKind::Wildcard;
    return facts.isUninstallerSlot ? ItemKind::Uninstaller : ItemKind::SingleFile;
}

PathParts SplitAtLastBackslash(const std::string& path) {
    size_t slash = path.rfind('\\');
    // With no backslash both parts are the whole path: "a.dll" gives folder "a.dll" and name
    // "a.dll".
    if (slash == std::string::npos) return {path, path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

FileAction DecideSingleFile(bool targetExists, bool isPatch, int16_t overwriteMode) {
    if (!targetExists) return FileAction::Copy;
    if (isPatch) return FileAction::BackUpReplaceRestore;
    // Only overwrite mode 1 replaces; 0, 2 or any other value keeps the present file.
    return overwriteMode == 1 ? FileAction::BackUpAndReplace : FileAction::Keep;
}

FileAction DecideWildcardFile(bool targetExists, bool isPatch, bool destinationInInstallFolder) {
    if (!targetExists) return FileAction::Copy;
    if (isPatch) return FileAction::BackUpReplaceRestore;
    // An existing file counts as present in the install folder when destinationInInstallFolder is
    // set.
    return destinationInInstallFolder ? FileAction::StopForRestart : FileAction::KeepForProtection;
}

VersionedAction DecideVersionedFile(const VersionFacts& facts) {
    if (!facts.targetExists) return VersionedAction::CopyNew;
    if (!facts.sourceVersion) return VersionedAction::KeepUnreadableSource;
    if (!facts.targetVersion) return VersionedAction::KeepUnreadableTarget;
    // Any result other than kSourceNewer or kSourceOlder is treated as equal versions.
    switch (CompareVersions(*facts.sourceVersion, *facts.targetVersion)) {
    case kSourceNewer:
        return VersionedAction::Replace;
    case kSourceOlder:
        return VersionedAction::KeepOlder;
    default:
        return VersionedAction::KeepSame;
    }
}

FailureAction DecideFailure(const FailureFacts& facts) {
    // Any in-use marker comes before every other fact; install scope 2 alone fails instead of
    // parking the file.
    if (facts.marker != InUseMarker::None)
        // Replacing at restart needs administrator rights, which a per-user
        // install does not have.
        return facts.installScope == 2 ? FailureAction::FailInstallWithoutLog
                                       : FailureAction::ParkForRestart;
    // Damage is checked before strictness, so even a non-strict item fails the install.
    if (facts.damagedSource) return FailureAction::FailInstall;
    // Only a strict, non-tolerant failure fails the install.
    if (!facts.strict || facts.tolerant) return FailureAction::Ignore;
    return FailureAction::FailInstall;
}

std::optional<int> FindItemAlreadyInstalled(const std::vector<InstallItem>& items,
                                            const ExistingFileCheck& check,
                                            const std::function<bool(const std::string&)>& exists) {
    for (size_t index = 0; index < items.size(); ++index) {
        const InstallItem& item = items[index];
        // Index 0 is item 1, the only slot that can hold the uninstaller.
        bool uninstallerSlot = check.hasUninstallerSlot && index == 0;
        if (uninstallerSlot || ContainsIgnoringCase(item.target, check.systemFolder) ||
            item.source.find("*.") != std::string::npos ||
            !ContainsIgnoringCase(item.target, check.installFolder))
            continue;
        // The result counts from 1: a hit at index 2 returns 3.
        if (exists(item.target)) return static_cast<int>(index) + 1;
    }
    return std::nullopt;
}

} // namespace qvl
