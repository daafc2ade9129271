#pragma once
// The <REGISTRY> statements: delete values, delete keys, create keys, set values. Each change
// that succeeds is recorded as the statement that undoes it, for the uninstaller.

#include "setup/definition/item_lists.h"
#include "setup/platform/file_reader.h"
#include "setup/startup/registry_helpers.h"
#include "setup/steps/registry_statements_key.h"
#include "setup/steps/step_log.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

using UninstallRegistryList = decltype(ItemLists::uninstallRegistry);

struct RegistryStatementContext {
    RegistryHelpers& registry; // in the statements' view, selected by the caller
    FileReader& files;         // the data files of <USING>
    StepLog& log;
    UninstallRegistryList& uninstallRegistry;
    bool& shellRefresh;         // FORCESHELLUPDATE: turned on by any HKEY_CLASSES_ROOT statement
    std::string previousFolder; // folder of the installation found for an upgrade; empty if none
};

void DeleteRegistryValues(RegistryStatementContext& context, const ItemLists& items);
void DeleteRegistryKeys(RegistryStatementContext& context, const ItemLists& items);
void CreateRegistryKeys(RegistryStatementContext& context, const ItemLists& items);
void SetRegistryValues(RegistryStatementContext& context, const ItemLists& items);

// The four steps in the order they always run, whatever the order of the lines; the names
// are those of the frame lines the pipeline writes around each.
struct RegistryStatementStep {
    std::string_view name; // "DeleteValue" ...
    void (*run)(RegistryStatementContext&, const ItemLists&);
};
inline constexpr std::array<RegistryStatementStep, 4> kRegistryStatementSteps = {{
    {"DeleteValue", DeleteRegistryValues},
    {"DeleteKey", DeleteRegistryKeys},
    {"CreateKey", CreateRegistryKeys},
    {"SetKeyValue", SetRegistryValues},
}};

// The key a statement names, turning the shell refresh on for HKEY_CLASSES_ROOT; none, logged,
// when the statement must be skipped.
std::optional<StatementKey> StatementKeyOrSkip(RegistryStatementContext& context,
                                              std::string_view keyText);

// Appends a statement for the uninstaller; a full list is logged and the statement dropped.
void RecordUninstallStatement(UninstallRegistryList& list, StepLog& log, std::string statement);

} // namespace qvl
