#pragma once
// The <REGISTRY> statements: delete values, delete keys, create keys, set values. Each change
// that succeeds is recorded as the statement that undoes it, for the uninstaller.

#include "setup/base/registry_helpers.h"
#include "setup/definition/item_lists.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/file_reader.h"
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
    UndoJournal* journal = nullptr; // each change is journalled for a rollback when given
};

void DeleteRegistryValues(RegistryStatementContext& context, const ItemLists& items);
void DeleteRegistryKeys(RegistryStatementContext& context, const ItemLists& items);
void CreateRegistryKeys(RegistryStatementContext& context, const ItemLists& items);
void SetRegistryValues(RegistryStatementContext& context, const ItemLists& items);

// The four steps in the order they always run, whatever the order of the lines; the names
// are those of the frame lines the pipeline writes around each.
struct RegistryStatementKind {
    std::string_view name; // "DeleteValue" ...
    void (*run)(RegistryStatementContext&, const ItemLists&);
};
inline constexpr std::array<RegistryStatementKind, 4> kRegistryStatementKinds = {{
    {"DeleteValue", DeleteRegistryValues},
    {"DeleteKey", DeleteRegistryKeys},
    {"CreateKey", CreateRegistryKeys},
    {"SetKeyValue", SetRegistryValues},
}};

// The key a statement names, turning the shell refresh on for HKEY_CLASSES_ROOT; none, logged,
// when the statement must be skipped.
std::optional<StatementKey> StatementKeyOrSkip(RegistryStatementContext& context,
                                               std::string_view keyText);

// Journal entries for the rollback, in the view the helpers have selected; a value that was
// there is kept with its type and bytes as read. Nothing without a journal.
void JournalKeyCreated(UndoJournal* journal, const RegistryHelpers& registry, uint32_t root,
                       const std::string& subkey);
void JournalValueChange(UndoJournal* journal, const RegistryHelpers& registry,
                        undo::RegistryChange::Action action, uint32_t root,
                        const std::string& subkey, const std::string& valueName,
                        const LastReadValue& before);

// Appends a statement for the uninstaller; a full list is logged and the statement dropped.
void RecordUninstallStatement(UninstallRegistryList& list, StepLog& log, std::string statement);

} // namespace qvl
