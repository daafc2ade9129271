/*
 * Turns a statement's key text into a root, the hive name to write back and a subkey, or refuses
 * it. The four known hive names are searched in the upper-cased text. Text without one becomes a
 * subkey of HKEY_LOCAL_MACHINE, unless its first level looks like another root.
 */
#include "setup/steps/registry_statements_key.h"

#include "setup/base/text.h"
#include "setup/platform/registry.h"

#include <array>

namespace qvl {

namespace {

struct Hive {
    std::string_view name;
    uint32_t root;
};

// The hives are searched in this order, and the first one found anywhere in the text wins. The
// subkey is cut from the original text, so its case is kept.
constexpr std::array<Hive, 4> kHives = {{
    {"HKEY_LOCAL_MACHINE", regroot::kLocalMachine},
    {"HKEY_CURRENT_USER", regroot::kCurrentUser},
    {"HKEY_CLASSES_ROOT", regroot::kClassesRoot},
    {"HKEY_USERS", regroot::kUsers},
}};

// Roots a publisher may write that this program does not take: left alone they would become
// a subkey of HKEY_LOCAL_MACHINE.
bool LooksLikeOtherRoot(std::string_view upperText) {
    // With no backslash, the whole text is the first level. "HKEY_CURRENT_CONFIG\X" contains none
    // of the four names and is refused here.
    const std::string_view first = upperText.substr(0, upperText.find('\\'));
    if (first.substr(0, 5) == "HKEY_") return true;
    for (std::string_view shortName : {"HKLM", "HKCU", "HKCR", "HKU", "HKCC"})
        if (first == shortName) return true;
    return false;
}

bool HasEmptyLevel(std::string_view subkey) {
    return subkey.empty() || subkey.front() == '\\' || subkey.back() == '\\' ||
           subkey.find("\\\\") != std::string_view::npos;
}

} // namespace

SplitKeyResult SplitStatementKey(std::string_view keyText) {
    SplitKeyResult result;
    const std::string upper = text::Upper(keyText);
    StatementKey key;
    bool found = false;
    for (const Hive& hive : kHives) {
        const size_t at = upper.find(hive.name);
        if (at == std::string::npos) continue;
        found = true;
        result.classesRoot = hive.root == regroot::kClassesRoot;
        const size_t end = at + hive.name.size();
        // A bare "HKEY_CLASSES_ROOT" returns no key but still reports classesRoot.
        if (end >= keyText.size() || keyText[end] != '\\') return result;
        key = {hive.root, std::string(hive.name), std::string(keyText.substr(end + 1))};
        break;
    }
    if (!found) {
        if (LooksLikeOtherRoot(upper)) return result;
        key = {regroot::kLocalMachine, "HKEY_LOCAL_MACHINE", std::string(keyText)};
    }
    if (HasEmptyLevel(key.subkey)) return result;
    result.key = std::move(key);
    return result;
}

} // namespace qvl
