// SETKEYVALUE: the value's data, its condition and the statement that undoes the write.

#include "setup/base/text.h"
#include "setup/definition/conversions.h"
#include "setup/steps/registry_statements.h"
#include "setup/steps/registry_statements_using_file.h"
#include "setup/steps/registry_typed_value.h"

#include <cmath>
#include <optional>
#include <variant>

namespace qvl {

namespace {

// Token in a string condition that is replaced by the previous installation's folder before
// matching.
constexpr std::string_view kUpgradePath = "<UPGRADEPATH>";

// The leading number of a text as a DWORD; none when it does not fit 32 bits.
std::optional<uint32_t> DwordOf(std::string_view data) {
    const std::optional<double> number = Number(data);
    if (!number) return std::nullopt;
    const double rounded = RoundHalfEven(*number);
    // The range admits negatives down to -2147483648, which the int64 step wraps into 32 bits:
    // "-1" gives 4294967295. The negated test also turns away a NaN.
    if (!(rounded >= -2147483648.0 && rounded <= 4294967295.0)) return std::nullopt;
    return static_cast<uint32_t>(static_cast<int64_t>(rounded));
}

std::string TextOf(const RegistryData& data) {
    if (const auto* text = std::get_if<std::string>(&data)) return *text;
    // A DWORD reads as its decimal text; any other type reads as empty.
    if (const auto* number = std::get_if<uint32_t>(&data)) return std::to_string(*number);
    return {};
}

bool IsDword(const SetKeyValueItem& item) {
    // Compared as written; SetOneValue refuses any type other than exactly "DWORD" or "STRING".
    return item.type == "DWORD";
}

// The data to write, the using-file's line taking the place of the statement's own.
std::optional<RegistryData> DataOf(RegistryStatementContext& context, const SetKeyValueItem& item) {
    std::string data = item.data;
    // If the using-file line cannot be read, the statement's own data is kept.
    if (!item.usingFile.empty()) {
        if (std::optional<std::string> line =
                ReadUsingFileLine(context.files, item.usingFile, item.lineNumber))
            data = std::move(*line);
    }
    if (!IsDword(item)) return RegistryData(std::move(data));
    const std::optional<uint32_t> number = DwordOf(data);
    // Data that is no number, or that does not fit, makes the statement fail.
    if (!number) return std::nullopt;
    return RegistryData(*number);
}

// Whether the condition lets the write go ahead, given the value as it is now.
bool ConditionHolds(const RegistryStatementContext& context, const SetKeyValueItem& item,
                    const LastReadValue& current) {
    if (!item.condition) return true;
    // Any nonzero read status counts as absent. The two markers match in any case.
    const bool exists = current.status == 0;
    const std::string upperCondition = text::Upper(*item.condition);
    if (upperCondition == "<NOTEXIST>") return !exists;
    if (upperCondition == "<EXIST>") return exists;
    if (!exists) return false;

    const std::string now = TextOf(current.value);
    if (IsDword(item)) {
        // The condition's number is looked for as text inside the current value's decimal text,
        // e.g. condition "1024" against a value of 1024.
        const std::optional<uint32_t> wanted = DwordOf(*item.condition);
        return wanted && text::Contains(now, std::to_string(*wanted));
    }
    const size_t token = upperCondition.find(kUpgradePath);
    // Without the token, or without a previous installation, the condition is matched as written
    // and case counts.
    if (token == std::string::npos || context.previousFolder.empty())
        return text::Contains(now, *item.condition);
    std::string condition = *item.condition;
    // With previous folder "C:\Old", "<UPGRADEPATH>\app.exe" must appear in the value as
    // "C:\Old\app.exe", in any case.
    condition.replace(token, kUpgradePath.size(), context.previousFolder);
    return text::Contains(text::Upper(now), text::Upper(condition));
}

std::string UndoStatement(const SetKeyValueItem& item, const LastReadValue& before) {
    const std::string old = TextOf(before.value);
    // Whether the undo is a DWORD follows the statement's type, not the old value's type. The
    // typed form wins when it is given.
    if (std::optional<std::string> typed = TypedRestoreStatement(
            item.key, item.valueName, before,
            {IsDword(item), IsDword(item) ? std::string(text::Trim(old)) : old}))
        return *typed;
    const std::string head = item.key + "<VALUE>" + item.valueName;
    // A value that was not there is undone by deleting it. Old DWORD text is trimmed; old string
    // text is kept exactly as it was.
    if (before.status != 0) return "DELETEVALUE:" + head;
    if (IsDword(item))
        return "SETKEYVALUE:" + head + "<TO>" + std::string(text::Trim(old)) + "<TYPE>DWORD";
    return "SETKEYVALUE:" + head + "<TO>" + old;
}

// True when the value was written.
bool SetOneValue(RegistryStatementContext& context, const StatementKey& key,
                 const SetKeyValueItem& item, LastReadValue& before) {
    // Type and data are settled before anything is read. before is filled by the read so that, on
    // success, the caller journals and undoes against the value seen just before the write.
    if (item.type != "STRING" && !IsDword(item)) return false;
    const std::optional<RegistryData> data = DataOf(context, item);
    if (!data) return false;
    context.registry.ReadValue(key.root, key.subkey, item.valueName);
    before = context.registry.LastRead();
    if (!ConditionHolds(context, item, before)) return false;
    // The registry type follows the statement's type, not the look of the data.
    const uint32_t type = IsDword(item) ? regtype::kDword : regtype::kSz;
    return context.registry.WriteValue(key.root, key.subkey, item.valueName, *data, type).status ==
           0;
}

} // namespace

void SetRegistryValues(RegistryStatementContext& context, const ItemLists& items) {
    for (const SetKeyValueItem& item : items.setKeyValues) {
        // The log line is the statement's full text. A skipped key was already logged by
        // StatementKeyOrSkip and gets no Failed line.
        context.log.LogStep(" - " + item.statement);
        const std::optional<StatementKey> key = StatementKeyOrSkip(context, item.key);
        if (!key) continue;
        LastReadValue before;
        if (!SetOneValue(context, *key, item, before)) {
            context.log.LogStep(" - Failed");
            continue;
        }
        context.log.LogStep(" - Success");
        JournalValueChange(context.journal, context.registry,
                           undo::RegistryChange::Action::ValueWritten, key->root, key->subkey,
                           item.valueName, before);
        RecordUninstallStatement(context.uninstallRegistry, context.log,
                                 UndoStatement(item, before));
    }
}

} // namespace qvl
