/*
 * Builds and writes the product's Uninstall registry entry. ArpEntryFor turns the settings and run
 * state into an ordered list of string and DWORD values under the all-users or per-user root.
 * WriteArpEntry creates the key, journals each key level and value it changes, and records a
 * DELETEKEY statement for the uninstaller. UninstallCommandLine supplies both the normal and the
 * quiet uninstall strings.
 */
#include "setup/steps/arp_entry.h"

#include "setup/base/text.h"
#include "setup/steps/previous_install.h"

#include <cstdio>

namespace qvl {

namespace {

bool IsWebAddress(std::string_view url) {
    const std::string upper = text::Upper(url.substr(0, 4));
    return upper == "HTTP" || upper.substr(0, 3) == "WWW";
}

bool IsPatch(const RunState& run) {
    return run.installType == kTypePatch && run.declaredType == kTypePatch;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// YYYYMMDD; the modulo keeps every field within its width, so the text always fits the buffer.
std::string DateText(const CalendarDate& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return buffer;
}

// Kilobytes rounded up and capped at the DWORD maximum: 0 bytes gives 0, 1024 gives 1 and 1025
// gives 2.
uint32_t KibOf(uint64_t bytes) {
    const uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
    return kib > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(kib);
}

} // namespace

std::string UninstallCommandLine(const std::string& uninstallerPath,
                                 const std::string& uninstallFilePath) {
    const bool blank = uninstallFilePath.find(' ') != std::string::npos;
    return Quoted(uninstallerPath) + " " + (blank ? Quoted(uninstallFilePath) : uninstallFilePath);
}

ArpEntry ArpEntryFor(const ArpEntryInputs& in) {
    const SetupSettings& s = in.settings;
    const std::string displayName = s.name + s.version;
    ArpEntry entry;
    // Install scope 2 puts the entry under HKEY_CURRENT_USER; every other scope puts it under
    // HKEY_LOCAL_MACHINE.
    const bool allUsers = in.run.installScope != 2;
    entry.root = allUsers ? regroot::kLocalMachine : regroot::kCurrentUser;
    entry.rootName = allUsers ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    entry.key = std::string(kUninstallKey) + displayName;

    // Both helpers append, so the values are written in the order of the calls below.
    auto text = [&](const char* name, std::string data) {
        entry.values.push_back({name, std::move(data), regtype::kSz});
    };
    auto number = [&](const char* name, uint32_t data) {
        entry.values.push_back({name, data, regtype::kDword});
    };
    const std::string uninstall = UninstallCommandLine(in.uninstallerPath, in.uninstallFilePath);
    text("DisplayName",
         IsPatch(in.run) ? in.foundProgramName + " - Update: " + displayName : displayName);
    text("UninstallString", uninstall);
    if (!in.displayIcon.empty()) text("DisplayIcon", in.displayIcon);
    if (!s.publisher.empty()) text("Publisher", s.publisher);
    if (IsWebAddress(s.publisherUrl)) text("URLInfoAbout", s.publisherUrl);
    // SUPPORTURL takes precedence; without it HelpLink falls back to the publisher URL, and either
    // is written only if it looks like a web address.
    const std::string& help = s.supportUrl.empty() ? s.publisherUrl : s.supportUrl;
    if (IsWebAddress(help)) text("HelpLink", help);
    number("NoModify", 1);
    number("NoRepair", 1);

    const std::string version(text::Trim(s.version));
    if (!version.empty()) text("DisplayVersion", version);
    text("InstallLocation", in.installFolder);
    number("EstimatedSize", KibOf(in.installedBytes));
    text("InstallDate", DateText(in.installDate));
    text("QuietUninstallString", uninstall + " " + kUninstallerQuietSwitch);
    return entry;
}

void WriteArpEntry(RegistryHelpers& registry, const ArpEntryInputs& inputs,
                   UninstallRegistryList& uninstallRegistry, StepLog& log, UndoJournal* journal) {
    if (inputs.uninstallerName.empty()) return;
    const ArpEntry entry = ArpEntryFor(inputs);
    std::vector<std::string> missing;
    // Walks up from the full key one backslash level at a time until a level exists; missing ends
    // up shallowest first, so the journal lists parents before children.
    for (std::string level = entry.key; !registry.KeyExists(entry.root, level);) {
        missing.insert(missing.begin(), level);
        const size_t slash = level.rfind('\\');
        if (slash == std::string::npos) break;
        level.resize(slash);
    }
    // Levels are journalled only after CreateKey returns 0, so a failed create leaves nothing for
    // a rollback to delete.
    if (registry.CreateKey(entry.root, entry.key) == 0)
        for (const std::string& level : missing)
            JournalKeyCreated(journal, registry, entry.root, level);
    bool noRepairWritten = false;
    for (const ArpValue& value : entry.values) {
        // The current value is read before writing so the journal can restore it; LastRead holds
        // the result of this read.
        registry.ReadValue(entry.root, entry.key, value.name);
        const LastReadValue before = registry.LastRead();
        const int32_t status =
            registry.WriteValue(entry.root, entry.key, value.name, value.data, value.type).status;
        if (status == 0)
            JournalValueChange(journal, registry, undo::RegistryChange::Action::ValueWritten,
                               entry.root, entry.key, value.name, before);
        // Only the NoRepair write decides whether the DELETEKEY statement is recorded; failures of
        // other values are ignored.
        if (value.name == "NoRepair") noRepairWritten = status == 0;
    }
    if (noRepairWritten)
        RecordUninstallStatement(uninstallRegistry, log,
                                 "DELETEKEY:" + entry.rootName + "\\" + entry.key);
}

} // namespace qvl
