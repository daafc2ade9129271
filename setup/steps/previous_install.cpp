#include "setup/steps/previous_install.h"

#include "setup/platform/registry.h"
#include "setup/startup/text.h"

namespace qvl {

namespace {
bool IsFolder(FileSystem& files, const std::string& path) {
    const AttributesResult a = files.GetAttributes(path);
    return a.error == winerr::kSuccess && (a.attributes & fileattr::kDirectory);
}

bool IsFile(FileSystem& files, const std::string& path) {
    const AttributesResult a = files.GetAttributes(path);
    return a.error == winerr::kSuccess && !(a.attributes & fileattr::kDirectory);
}
} // namespace

UninstallEntry ReadUninstallString(RegistryHelpers& registry, const std::string& name,
                                   uint32_t root) {
    UninstallEntry entry;
    registry.SelectInstallRegistryView();
    const std::string key = kUninstallKey + name;
    if (!registry.KeyExists(root, key)) return entry;
    registry.ReadValue(root, key, "UninstallString");
    const auto* value = std::get_if<std::string>(&registry.LastRead().value);
    if (registry.LastRead().status != 0 || !value || value->empty()) return entry;

    const std::string upper = text::Upper(*value);
    const size_t exe = upper.find(".EXE");
    if (exe == std::string::npos) return entry;
    entry.uninstallString = *value;
    entry.uninstallerPath = std::string(text::Trim(std::string_view(*value).substr(0, exe + 4)));
    entry.uninstallFile = std::string(text::Trim(std::string_view(*value).substr(exe + 4)));
    if (!text::Contains(text::Upper(entry.uninstallFile), ".DAT")) return entry;
    const size_t slash = entry.uninstallFile.rfind('\\');
    entry.folder =
        slash == std::string::npos ? std::string() : entry.uninstallFile.substr(0, slash);
    return entry;
}

PreviousInstall FindPreviousInstall(RegistryHelpers& registry, FileSystem& files,
                                    const std::vector<UpgradeEntry>& upgradeList,
                                    int16_t installScope) {
    PreviousInstall found;
    for (const UpgradeEntry& candidate : upgradeList) {
        UninstallEntry entry;
        if (installScope != 2)
            entry = ReadUninstallString(registry, candidate.name, regroot::kLocalMachine);
        if (entry.folder.empty())
            entry = ReadUninstallString(registry, candidate.name, regroot::kCurrentUser);
        std::string folder = entry.folder;
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();

        const bool present = IsFile(files, entry.uninstallFile) &&
                             text::Contains(text::Upper(entry.uninstallFile), "QVLUN") &&
                             IsFolder(files, folder);
        if (!present) continue;
        found.foundProgramName = candidate.name;
        found.previousFolder = folder;
        found.previousUninstallString = entry.uninstallString;
        found.previousUninstallerPath = entry.uninstallerPath;
        found.previousUninstallFile = entry.uninstallFile;
        found.externalUpgradeProgram = candidate.externalProgram;
        break;
    }
    return found;
}

} // namespace qvl
