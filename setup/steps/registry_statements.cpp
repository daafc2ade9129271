/*
 * Carries out the delete-value, delete-key and create-key statements and supplies the pieces the
 * set-value step shares: key parsing with its shell-refresh side effect, rollback journalling and
 * recording of undo statements. Each statement is logged and its key resolved or skipped. The
 * change is then made, and only on success is it journalled and answered with an opposite
 * statement in the uninstall registry list. A failed statement is logged and the loop moves on.
 */
#include "setup/steps/registry_statements.h"

#include "setup/base/text.h"
#include "setup/steps/registry_statements_key.h"
#include "setup/steps/registry_typed_value.h"

#include <optional>
#include <variant>
#include <vector>

namespace qvl {

namespace {

constexpr std::string_view kFailed = " - Failed";
constexpr std::string_view kSuccess = " - Success";

// The statement that gives back a value the install deletes.
std::string RestoreValueStatement(const DeleteValueItem& item, const LastReadValue& before) {
    const auto* held = std::get_if<std::string>(&before.value);
    // The plain line trims the text; blanks at its ends are not what a type change is about.
    const PlainRestoreLine plain{std::holds_alternative<uint32_t>(before.value),
                                 held ? *held : std::string()};
    // TypedRestoreStatement is tried first; the statement it returns, when it returns one,
    // replaces the fallback below.
    if (std::optional<std::string> typed =
            TypedRestoreStatement(item.key, item.valueName, before, plain))
        return *typed;
    std::string statement = "SETKEYVALUE:" + item.key + "<VALUE>" + item.valueName + "<TO>";
    // A value that could not be read before the delete gets an empty <TO> part, as does any type
    // other than string and DWORD. A string is trimmed, and a DWORD is written in decimal with its
    // type.
    if (before.status != 0) return statement;
    if (const auto* text = std::get_if<std::string>(&before.value))
        return statement + std::string(text::Trim(*text));
    if (const auto* number = std::get_if<uint32_t>(&before.value))
        return statement + std::to_string(*number) + "<TYPE>DWORD";
    return statement;
}

void DeleteOneValue(RegistryStatementContext& context, const DeleteValueItem& item) {
    context.log.LogStep(" - DELETEVALUE:" + item.key + "<VALUE>" + item.valueName);
    const std::optional<StatementKey> key = StatementKeyOrSkip(context, item.key);
    if (!key) return;
    // The value is read and copied out of LastRead before the delete, since that copy is the only
    // record of the old value the journal and the restore statement get.
    context.registry.ReadValue(key->root, key->subkey, item.valueName);
    const LastReadValue before = context.registry.LastRead();
    // On failure nothing is journalled or recorded, so neither the rollback nor the uninstaller
    // touches the value.
    if (context.registry.DeleteValue(key->root, key->subkey, item.valueName) != 0) {
        context.log.LogStep(kFailed);
        return;
    }
    context.log.LogStep(kSuccess);
    JournalValueChange(context.journal, context.registry,
                       undo::RegistryChange::Action::ValueDeleted, key->root, key->subkey,
                       item.valueName, before);
    RecordUninstallStatement(context.uninstallRegistry, context.log,
                             RestoreValueStatement(item, before));
}

void DeleteOneKey(RegistryStatementContext& context, const std::string& keyText) {
    context.log.LogStep(" - DELETEKEY:" + keyText);
    const std::optional<StatementKey> key = StatementKeyOrSkip(context, keyText);
    if (!key) return;
    // Split at the last backslash: "SOFTWARE\QVL\OLD" gives parent "SOFTWARE\QVL" and name "OLD".
    // A one-level subkey has an empty parent.
    const size_t slash = key->subkey.rfind('\\');
    const std::string parent = slash == std::string::npos ? "" : key->subkey.substr(0, slash);
    const std::string name =
        slash == std::string::npos ? key->subkey : key->subkey.substr(slash + 1);
    if (context.registry.DeleteKey(key->root, parent, name) != 0) {
        context.log.LogStep(kFailed);
        return;
    }
    context.log.LogStep(kSuccess);
    // Key deletion appends no journal entry; the uninstaller gets a CREATEKEY carrying the
    // statement's own key text.
    RecordUninstallStatement(context.uninstallRegistry, context.log, "CREATEKEY:" + keyText);
}

// A\B\C gives A, A\B and A\B\C.
std::vector<std::string> KeyLevels(const std::string& subkey) {
    std::vector<std::string> levels;
    for (size_t slash = subkey.find('\\'); slash != std::string::npos;
         slash = subkey.find('\\', slash + 1))
        levels.push_back(subkey.substr(0, slash));
    levels.push_back(subkey);
    return levels;
}

void CreateOneKey(RegistryStatementContext& context, const std::string& keyText) {
    context.log.LogStep(" - CREATEKEY:" + keyText);
    const std::optional<StatementKey> key = StatementKeyOrSkip(context, keyText);
    if (!key) return;
    const std::vector<std::string> levels = KeyLevels(key->subkey);
    // Levels are tested from the top. Once one is missing, every deeper one is missing too, so the
    // scan stops there.
    size_t firstMissing = 0;
    while (firstMissing < levels.size() &&
           context.registry.KeyExists(key->root, levels[firstMissing]))
        ++firstMissing;
    if (firstMissing == levels.size()) {
        // Not recorded: the uninstaller must not delete a key the product did not make.
        context.log.LogStep(" - Failed/key already exists");
        return;
    }
    if (context.registry.CreateKey(key->root, key->subkey) != 0) {
        context.log.LogStep(kFailed);
        return;
    }
    context.log.LogStep(kSuccess);
    // Only the levels this call created are journalled and answered with DELETEKEY, parent before
    // child. With A existing, creating A\B\C records A\B and then A\B\C.
    for (size_t level = firstMissing; level < levels.size(); ++level) {
        JournalKeyCreated(context.journal, context.registry, key->root, levels[level]);
        RecordUninstallStatement(context.uninstallRegistry, context.log,
                                 "DELETEKEY:" + key->hiveName + "\\" + levels[level]);
    }
}

} // namespace

std::optional<StatementKey> StatementKeyOrSkip(RegistryStatementContext& context,
                                               std::string_view keyText) {
    SplitKeyResult split = SplitStatementKey(keyText);
    // This is set before the key is checked, so even a refused HKEY_CLASSES_ROOT statement turns
    // the shell refresh on.
    if (split.classesRoot) context.shellRefresh = true;
    if (!split.key) context.log.LogStep(" - Failed/unknown root key or malformed key path");
    return std::move(split.key);
}

namespace {

uint32_t ViewFlag(const RegistryHelpers& registry) {
    // Masking keeps only the 64-bit view bit, so the journal stores either that flag or zero.
    return registry.View().writeAccessMask & regaccess::kWow64_64Key;
}

// The value exactly as it was read, whatever its type: the rollback writes back these bytes.
std::optional<undo::RegistryValue> RawValue(const LastReadValue& before) {
    // No stored value means there was nothing to put back, and the journal entry carries none.
    if (!before.stored) return std::nullopt;
    return undo::RegistryValue{before.stored->type, before.stored->bytes};
}

} // namespace

void JournalKeyCreated(UndoJournal* journal, const RegistryHelpers& registry, uint32_t root,
                       const std::string& subkey) {
    if (!journal) return;
    undo::RegistryChange change;
    change.action = undo::RegistryChange::Action::KeyCreated;
    change.root = root;
    change.subkey = subkey;
    change.viewFlag = ViewFlag(registry);
    journal->Append(std::move(change));
}

void JournalValueChange(UndoJournal* journal, const RegistryHelpers& registry,
                        undo::RegistryChange::Action action, uint32_t root,
                        const std::string& subkey, const std::string& valueName,
                        const LastReadValue& before) {
    if (!journal) return;
    journal->Append(undo::RegistryChange{action, root, subkey, valueName, ViewFlag(registry),
                                         RawValue(before)});
}

void RecordUninstallStatement(UninstallRegistryList& list, StepLog& log, std::string statement) {
    // A dropped statement leaves the change in place; only the uninstaller loses the means to undo
    // it.
    if (list.Append(statement)) return;
    log.LogStep(" - The uninstall registry list is full, so the uninstaller will not undo: " +
                statement);
}

// Items run in list order and independently; a skipped or failed item does not stop the rest.
void DeleteRegistryValues(RegistryStatementContext& context, const ItemLists& items) {
    for (const DeleteValueItem& item : items.deleteValues)
        DeleteOneValue(context, item);
}

void DeleteRegistryKeys(RegistryStatementContext& context, const ItemLists& items) {
    for (const std::string& keyText : items.deleteKeys)
        DeleteOneKey(context, keyText);
}

void CreateRegistryKeys(RegistryStatementContext& context, const ItemLists& items) {
    for (const std::string& keyText : items.createKeys)
        CreateOneKey(context, keyText);
}

} // namespace qvl
