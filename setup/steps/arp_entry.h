#pragma once
// The product's entry among the installed programs (the Uninstall key), through which the user
// removes it and a later version finds it.

#include "setup/base/registry_helpers.h"
#include "setup/base/run_state.h"
#include "setup/definition/settings.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/local_calendar.h"
#include "setup/steps/registry_statements.h"
#include "setup/steps/step_log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// The uninstaller's switch for removing without any window.
inline constexpr const char* kUninstallerQuietSwitch = "/QUIET";

struct ArpEntryInputs {
    const SetupSettings& settings; // NAME, VERSION, PUBLISHER, PUBLISHERURL, SUPPORTURL
    const RunState& run;           // InstallScope, InstallType, DeclaredType
    std::string uninstallerName;   // empty: uninstall support is off, no entry
    std::string uninstallerPath;
    std::string uninstallFilePath;
    std::string displayIcon;      // ARPICON with its folder tokens resolved
    std::string foundProgramName; // the program a patch updates
    std::string installFolder;
    uint64_t installedBytes = 0; // of the files this install placed
    CalendarDate installDate;
};

struct ArpValue {
    std::string name;
    RegistryData data;
    uint32_t type = 0; // REG_SZ (REG_EXPAND_SZ with two "%") or REG_DWORD
};

struct ArpEntry {
    uint32_t root = 0; // HKEY_LOCAL_MACHINE for all users, HKEY_CURRENT_USER for one
    std::string rootName;
    std::string key;
    std::vector<ArpValue> values; // in the order they are written
};

// What the entry holds: the classic values, then those that today's tools read
// (DisplayVersion, InstallLocation, EstimatedSize, InstallDate, QuietUninstallString).
ArpEntry ArpEntryFor(const ArpEntryInputs& inputs);

// The command that removes the product. The uninstaller's path is quoted, and so is the file
// when it has a blank: Windows runs this text, and an unquoted path with a blank would let a
// program named like its first part run instead.
std::string UninstallCommandLine(const std::string& uninstallerPath,
                                 const std::string& uninstallFilePath);

// Writes the entry in the registry view the caller selected (the install view) and records
// the DELETEKEY that removes it. Nothing without an uninstaller; single failures are ignored,
// and nothing is recorded unless the last of the classic values (NoRepair) was written. With a
// journal, the levels of the key it made and the values it wrote are journalled for a rollback.
void WriteArpEntry(RegistryHelpers& registry, const ArpEntryInputs& inputs,
                   UninstallRegistryList& uninstallRegistry, StepLog& log,
                   UndoJournal* journal = nullptr);

} // namespace qvl
