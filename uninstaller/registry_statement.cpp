// The statement syntax the install writes: a keyword, a key text whose hive
// name may stand anywhere (none means HKEY_LOCAL_MACHINE), then <VALUE>,
// <TO>, <TYPE> and <IF> parts.

#include "uninstaller/registry_statement.h"

#include "setup/base/text.h"
#include "setup/platform/registry.h"
#include "setup/steps/registry_typed_value.h"

namespace qvl::uninstaller {
namespace {

struct Hive {
    const char* name;
    uint32_t root;
};
// The names are searched in table order anywhere in the upper-cased key text; the first name found
// wins, and any text before it is dropped.
constexpr Hive kHives[] = {{"HKEY_LOCAL_MACHINE", regroot::kLocalMachine},
                           {"HKEY_CURRENT_USER", regroot::kCurrentUser},
                           {"HKEY_CLASSES_ROOT", regroot::kClassesRoot},
                           {"HKEY_USERS", regroot::kUsers}};

struct Keyword {
    const char* text;
    RegistryStatement::Kind kind;
};
// Each keyword is matched as a prefix of the upper-cased line, colon included.
constexpr Keyword kKeywords[] = {{"DELETEKEY:", RegistryStatement::Kind::DeleteKey},
                                 {"CREATEKEY:", RegistryStatement::Kind::CreateKey},
                                 {"DELETEVALUE:", RegistryStatement::Kind::DeleteValue},
                                 {"SETKEYVALUE:", RegistryStatement::Kind::SetValue}};

// False for a key text that names no key below its root.
bool SplitKey(std::string_view keyText, RegistryStatement& out) {
    // When a hive is found, the one character after its name, the separator, is skipped.
    // "HKEY_CURRENT_USER\Software\Q\" then gives the root CurrentUser and, once trailing
    // backslashes go, the subkey "Software\Q"; a doubled separator leaves a leading backslash and
    // fails.
    const std::string upper = text::Upper(keyText);
    out.root = regroot::kLocalMachine;
    std::string_view subkey = keyText;
    for (const Hive& hive : kHives) {
        const std::size_t at = upper.find(hive.name);
        if (at == text::npos) continue;
        out.root = hive.root;
        subkey = text::From(keyText, at + std::string_view(hive.name).size() + 1);
        break;
    }
    subkey = text::Trim(subkey);
    while (subkey.ends_with('\\'))
        subkey.remove_suffix(1);
    out.subkey = std::string(subkey);
    return !out.subkey.empty() && !out.subkey.starts_with('\\');
}

StatementParse Fail(const char* problem) {
    return {std::nullopt, problem};
}

} // namespace

bool RegistryStatement::TouchesClassesRoot() const {
    return root == regroot::kClassesRoot;
}

// A name must follow "...\Uninstall\", so deleting the Uninstall key itself does not count; only
// the local machine and current user roots qualify.
bool RegistryStatement::IsUninstallEntryDelete() const {
    if (kind != Kind::DeleteKey) return false;
    if (root != regroot::kLocalMachine && root != regroot::kCurrentUser) return false;
    const std::string upper = text::Upper(subkey);
    constexpr std::string_view kEntries =
        "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\";
    return upper.starts_with(kEntries) && upper.size() > kEntries.size();
}

// "SETKEYVALUE: HKEY_CURRENT_USER\Software\Q <VALUE>Size<TO>10<TYPE>DWORD" gives the root
// CurrentUser, the subkey "Software\Q", the value "Size", the data "10" and dword set. Positions
// are found in restUpper and used on rest; 7, 4 and 6 are the lengths of <VALUE>, <TO> and <TYPE>.
StatementParse ParseRegistryStatement(std::string_view line) {
    line = text::TrimBlanksTabs(line);
    const std::string upper = text::Upper(line);
    RegistryStatement s;
    s.line = std::string(line);
    std::string_view rest;
    bool known = false;
    for (const Keyword& k : kKeywords) {
        if (!std::string_view(upper).starts_with(k.text)) continue;
        s.kind = k.kind;
        rest = line.substr(std::string_view(k.text).size());
        known = true;
        break;
    }
    if (!known) return Fail("unknown statement");
    const std::string restUpper = text::Upper(rest);
    // Key statements take the whole rest as key text.
    if (s.kind == RegistryStatement::Kind::DeleteKey ||
        s.kind == RegistryStatement::Kind::CreateKey) {
        if (!SplitKey(rest, s)) return Fail("no key below the root");
        return {s, {}};
    }
    const std::size_t value = restUpper.find("<VALUE>");
    if (value == text::npos) return Fail("no <VALUE>");
    if (!SplitKey(rest.substr(0, value), s)) return Fail("no key below the root");
    if (s.kind == RegistryStatement::Kind::DeleteValue) {
        // Everything after <VALUE> is the value name.
        s.valueName = std::string(text::Trim(rest.substr(value + 7)));
        return {s, {}};
    }
    // <TO> is searched only after <VALUE>, and <TYPE> and <IF> only after <TO>.
    const std::size_t to = restUpper.find("<TO>", value);
    if (to == text::npos) return Fail("no <TO>");
    s.valueName = std::string(text::Trim(text::Between(rest, value + 7, to)));
    const std::size_t type = restUpper.find("<TYPE>", to);
    const std::size_t condition = restUpper.find("<IF>", to);
    // The data runs up to <TYPE> when present, otherwise up to <IF>.
    const std::size_t dataEnd = type != text::npos ? type : condition;
    s.data = std::string(text::Trim(text::Between(rest, to + 4, dataEnd)));
    if (type != text::npos) {
        const std::string typeText =
            text::Upper(text::Trim(text::Between(rest, type + 6, condition)));
        // DWORD sets dword, and a typed name gives exact bytes that must parse. STRING leaves both
        // unset, and any other name fails the line.
        if (typeText == "DWORD") {
            s.dword = true;
        } else if (const std::optional<uint32_t> typed = TypedValueType(typeText)) {
            std::optional<std::vector<uint8_t>> bytes = TypedValueBytes(s.data);
            if (!bytes) return Fail("data of a typed value that is not pairs of hex digits");
            s.exact = StoredRegistryValue{*typed, std::move(*bytes)};
        } else if (typeText != "STRING") {
            return Fail("unknown value type");
        }
    }
    if (condition != text::npos) {
        if (s.exact) return Fail("a typed value is written back without a condition");
        std::string_view cond = text::From(rest, condition + 4);
        if (const std::size_t u = text::Upper(cond).find("<USING>"); u != text::npos) {
            return Fail("<USING> is not carried out at removal");
        }
        // The condition keeps its <EXIST> or <NOTEXIST> tag, or its text, trimmed, for
        // ConditionHolds.
        s.condition = std::string(text::Trim(cond));
    }
    return {s, {}};
}

} // namespace qvl::uninstaller
