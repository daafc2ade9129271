/*
 * Finds a previous install of a product from its uninstall registry entry. FindPreviousInstall
 * tries each name in the upgrade list in turn. For each, ReadUninstallString reads the
 * UninstallString value, splits it with SplitUninstallString into uninstaller and uninstall file,
 * and takes the folder from the file's path. The first candidate whose file and folder are both
 * present on disk is returned.
 */
#include "setup/steps/previous_install.h"

#include "setup/base/text.h"
#include "setup/platform/registry.h"

#include <optional>
#include <utility>

namespace qvl {

namespace {
bool IsFolder(FileSystem& files, const std::string& path) {
    const AttributesResult a = files.GetAttributes(path);
    // A failed attribute read counts as neither a folder nor a file.
    return a.error == winerr::kSuccess && (a.attributes & fileattr::kDirectory);
}

bool IsFile(FileSystem& files, const std::string& path) {
    const AttributesResult a = files.GetAttributes(path);
    return a.error == winerr::kSuccess && !(a.attributes & fileattr::kDirectory);
}
// The text between a leading double quote and the next one, and what follows it.
std::optional<std::pair<std::string_view, std::string_view>> Quoted(std::string_view text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    // For example, "\"a b\" c" gives "a b" and " c". Text with no closing quote gives nothing.
    return std::pair{text.substr(1, close - 1), text.substr(close + 1)};
}
} // namespace

std::optional<UninstallCommand> SplitUninstallString(std::string_view value) {
    const std::string_view trimmed = text::Trim(value);
    UninstallCommand command;
    std::string_view rest;
    if (const auto quoted = Quoted(trimmed)) {
        // A quoted first part must name an .exe; the uninstall file is taken from the text after
        // the closing quote.
        if (!text::Contains(text::Upper(quoted->first), ".EXE")) return std::nullopt;
        command.uninstallerPath = std::string(text::Trim(quoted->first));
        rest = text::Trim(quoted->second);
    } else {
        if (!trimmed.empty() && trimmed.front() == '"') return std::nullopt; // never closed
        const size_t exe = text::Upper(trimmed).find(".EXE");
        if (exe == std::string::npos) return std::nullopt;
        command.uninstallerPath = std::string(text::Trim(trimmed.substr(0, exe + 4)));
        rest = text::Trim(trimmed.substr(exe + 4));
    }
    // A quoted uninstall file loses its quotes. An unclosed quote stays part of the file name.
    if (const auto quoted = Quoted(rest)) rest = text::Trim(quoted->first);
    command.uninstallFile = std::string(rest);
    return command;
}

UninstallEntry ReadUninstallString(RegistryHelpers& registry, const std::string& name,
                                   uint32_t root) {
    UninstallEntry entry;
    registry.SelectInstallRegistryView();
    const std::string key = kUninstallKey + name;
    if (!registry.KeyExists(root, key)) return entry;
    registry.ReadValue(root, key, "UninstallString");
    const auto* value = std::get_if<std::string>(&registry.LastRead().value);
    // A missing value, a non-string value or an empty value each leave the entry empty.
    if (registry.LastRead().status != 0 || !value || value->empty()) return entry;

    const std::optional<UninstallCommand> command = SplitUninstallString(*value);
    if (!command) return entry;
    entry.uninstallString = *value;
    entry.uninstallerPath = command->uninstallerPath;
    entry.uninstallFile = command->uninstallFile;
    // Without ".DAT" in the file name, the entry keeps its strings but gets no folder.
    if (!text::Contains(text::Upper(entry.uninstallFile), ".DAT")) return entry;
    const size_t slash = entry.uninstallFile.rfind('\\');
    // The folder is the file's path up to its last backslash.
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
        // Install scope 2 reads only HKEY_CURRENT_USER. Otherwise HKEY_LOCAL_MACHINE is tried
        // first, and HKEY_CURRENT_USER replaces its result whenever that gave no folder.
        if (installScope != 2)
            entry = ReadUninstallString(registry, candidate.name, regroot::kLocalMachine);
        if (entry.folder.empty())
            entry = ReadUninstallString(registry, candidate.name, regroot::kCurrentUser);
        std::string folder = entry.folder;
        // One trailing backslash is dropped before the folder is tested and stored.
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();

        // The uninstall file must exist and contain "QVLUN" in its path, in any case, and the
        // folder must exist.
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
        // The first present candidate in list order wins. When none is present, found is returned
        // default-constructed.
        break;
    }
    return found;
}

} // namespace qvl
