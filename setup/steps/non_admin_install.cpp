/*
 * Decides whether a user without administrator rights may install. It checks, in turn: the system,
 * the old updater, a writable base folder, any previous install's folder, each item's target
 * folder and the registry keys. Each refusal returns early with allowed still false, though
 * baseFolder and previous may already be filled. Only when every check passes are the link
 * locations converted.
 */
#include "setup/steps/non_admin_install.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/definition/folder_write_test.h"
#include "setup/steps/link_scope.h"

namespace qvl {

namespace {

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('\\');
    // A path without a backslash is taken as its own folder.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// The old internet updater needs a control that only an administrator can register.
bool OldUpdaterWithoutItsControl(const NonAdminServices& s, const RunState& run) {
    const std::string updater = run.tempFolder + "\\QVLIU.exe";
    if (!PathExists(s.files, updater)) return false;
    const FileVersionResult version = s.versions.ReadFileVersion(updater);
    // Only an updater whose version's high 16 bits equal 1 needs the control. An unreadable
    // version does not stop the install.
    if (version.error || (version.versionMS >> 16) != 1) return false;
    return !PathExists(s.files, run.systemFolder + "\\MSINET.OCX");
}

bool RegistryStaysWithTheUser(const ItemLists& items) {
    auto current = [](const std::string& key) {
        // The match is made anywhere in the key and in any case. Empty lists pass.
        return text::Contains(text::Upper(key), "HKEY_CURRENT_USER");
    };
    for (const DeleteValueItem& item : items.deleteValues)
        if (!current(item.key)) return false;
    for (const std::string& key : items.deleteKeys)
        if (!current(key)) return false;
    for (const std::string& key : items.createKeys)
        if (!current(key)) return false;
    for (const SetKeyValueItem& item : items.setKeyValues)
        if (!current(item.key)) return false;
    return true;
}

} // namespace

NonAdminCheck CheckNonAdminInstall(const NonAdminServices& s, const SetupSettings& settings,
                                   const RunState& run, ItemLists& items,
                                   const NonAdminFacts& facts) {
    NonAdminCheck check;
    if (facts.windowsNt4 || facts.folderTokensBlocked) return check;
    if (OldUpdaterWithoutItsControl(s, run)) return check;

    if (IsFolderWritable(s.files, run.programFilesFolder))
        check.baseFolder = run.programFilesFolder;
    else
        check.baseFolder = s.shell.GetSpecialFolderPath(csidl::kAppData, 0);
    // This is reached when Program Files is not writable and the shell gives no Application Data
    // path.
    if (check.baseFolder.empty()) return check;

    if (run.declaredType == kTypeWithUpgrade || run.declaredType == kTypeUpgradeOnly ||
        run.declaredType == kTypePatch) {
        check.previous =
            FindPreviousInstall(s.registry, s.files, settings.upgradeList, run.installScope);
        // A previous install found in a folder this user cannot write refuses the install.
        if (check.previous.Found() && !IsFolderWritable(s.files, check.previous.previousFolder))
            return check;
    }
    for (const InstallItem& item : items.installItems) {
        // Items with no target, or with <PROGRAMFOLDER> in their target, are not tested here.
        if (item.target.empty() || text::Contains(text::Upper(item.target), "<PROGRAMFOLDER>"))
            continue;
        if (!IsFolderWritable(s.files, FolderPart(item.target))) return check;
    }
    if (!RegistryStaysWithTheUser(items)) return check;
    // The conversion comes last, so a refused check leaves the links as they were.
    if (!items.links.Empty()) ConvertLinkScope(items.links, 1, s.shell);
    check.allowed = true;
    return check;
}

} // namespace qvl
