// Statements go through the same registry wrappers the install used, so the
// access masks and the explicit 64-bit delete match what was written.

#include "uninstaller/registry_undo.h"

#include "setup/base/registry_helpers.h"
#include "setup/base/text.h"

#include <charconv>

namespace qvl::uninstaller {
namespace {

// The status taken as not found; DeleteKey re-checks the key before accepting it.
constexpr int32_t kNotFound = 2;

// Mode 0 keeps the helpers' default policy. Every other mode, not only 1 and 2, gets this policy,
// with the statement view set by mode 1 or by an uninstall entry delete.
RegistryViewPolicy PolicyFor(int mode, const RegistryStatement& s) {
    if (mode == 0) return {};
    // Mode 2 keeps the statements in the normal view, but the product's own
    // entry was written in the 64-bit view.
    const bool statementIn64 = mode == 1 || s.IsUninstallEntryDelete();
    return {true, statementIn64, true};
}

// "&H" in any case switches to hex, and decimal negatives wrap: "-1" gives 4294967295. Parsing
// stops at the first bad character ("12x" gives 12), text that does not parse gives 0, and only
// the low 32 bits are kept ("4294967297" gives 1).
uint32_t DwordOf(std::string_view textValue) {
    textValue = text::Trim(textValue);
    int base = 10;
    if (text::Upper(textValue.substr(0, 2)) == "&H") {
        textValue.remove_prefix(2);
        base = 16;
    }
    const bool negative = base == 10 && textValue.starts_with('-');
    if (negative) textValue.remove_prefix(1);
    uint64_t value = 0;
    std::from_chars(textValue.data(), textValue.data() + textValue.size(), value, base);
    const auto low = static_cast<uint32_t>(value);
    return negative ? 0u - low : low;
}

std::string TextOf(const RegistryData& data) {
    if (const auto* s = std::get_if<std::string>(&data)) return *s;
    if (const auto* n = std::get_if<uint32_t>(&data)) return std::to_string(*n);
    return {};
}

// The install's conditions: the value absent, present, or its text containing
// the condition.
bool ConditionHolds(RegistryHelpers& helpers, const RegistryStatement& s) {
    // The value is read in the view CarryOut selected, and it exists only when the read succeeds
    // with data. A DWORD condition is compared as decimal text, so "&HFF" looks for "255".
    // Matching is by substring, so a condition of "1" holds for 10.
    if (!s.condition) return true;
    helpers.ReadValue(s.root, s.subkey, s.valueName);
    const bool exists = helpers.LastRead().status == 0 &&
                        !std::holds_alternative<std::monostate>(helpers.LastRead().value);
    const std::string upper = text::Upper(*s.condition);
    if (upper == "<NOTEXIST>") return !exists;
    if (upper == "<EXIST>") return exists;
    const std::string wanted = s.dword ? std::to_string(DwordOf(*s.condition)) : *s.condition;
    return exists && TextOf(helpers.LastRead().value).find(wanted) != std::string::npos;
}

bool SetValue(RegistryHelpers& helpers, const RegistryStatement& s) {
    if (!helpers.KeyExists(s.root, s.subkey)) return false; // never makes a key it was not told to
    // A condition that does not hold counts as done, not as a failure.
    if (!ConditionHolds(helpers, s)) return true;
    if (s.exact) return helpers.WriteStoredValue(s.root, s.subkey, s.valueName, *s.exact) == 0;
    const RegistryData data =
        s.dword ? RegistryData(DwordOf(s.data)) : RegistryData(std::string(s.data));
    return helpers
               .WriteValue(s.root, s.subkey, s.valueName, data,
                           s.dword ? regtype::kDword : regtype::kSz)
               .status == 0;
}

// "Software\Q\Sub" is deleted as "Sub" under "Software\Q"; not found counts as done only when the
// key is really gone from the selected view.
bool DeleteKey(RegistryHelpers& helpers, const RegistryStatement& s) {
    const std::size_t slash = s.subkey.find_last_of('\\');
    const std::string parent = slash == std::string::npos ? "" : s.subkey.substr(0, slash);
    const std::string name = slash == std::string::npos ? s.subkey : s.subkey.substr(slash + 1);
    const int32_t status = helpers.DeleteKey(s.root, parent, name);
    return status == 0 || (status == kNotFound && !helpers.KeyExists(s.root, s.subkey));
}

} // namespace

// Each call builds fresh helpers and selects the view before any registry access, so one
// statement's view never carries over to the next.
bool CarryOut(Registry& registry, int sixtyFourBitMode, const RegistryStatement& s) {
    RegistryHelpers helpers(registry);
    helpers.SetPolicy(PolicyFor(sixtyFourBitMode, s));
    helpers.SelectStatementRegistryView();
    switch (s.kind) {
    case RegistryStatement::Kind::DeleteKey:
        return DeleteKey(helpers, s);
    case RegistryStatement::Kind::CreateKey:
        return helpers.CreateKey(s.root, s.subkey) == 0;
    case RegistryStatement::Kind::DeleteValue: {
        const int32_t status = helpers.DeleteValue(s.root, s.subkey, s.valueName);
        return status == 0 || status == kNotFound;
    }
    case RegistryStatement::Kind::SetValue:
        return SetValue(helpers, s);
    }
    // This is reached only for a kind outside the enum.
    return false;
}

} // namespace qvl::uninstaller
