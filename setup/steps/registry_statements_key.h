#pragma once
// The key text of a registry statement: an optional hive name, a backslash and the subkey path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

struct StatementKey {
    uint32_t root = 0;
    std::string hiveName; // as the uninstall statements write it: "HKEY_LOCAL_MACHINE" ...
    std::string subkey;
};

struct SplitKeyResult {
    std::optional<StatementKey> key; // none: the text names no key this program may touch
    bool classesRoot = false;        // the text names HKEY_CLASSES_ROOT, usable or not
};

// The hive names are searched anywhere in the text, in a fixed order, and what stands before
// the one found is dropped; without any, the whole text is a subkey of HKEY_LOCAL_MACHINE.
// Refused, so that nothing is done to a key the statement did not mean: a root written in a
// form not known here (HKLM\..., HKEY_CURRENT_CONFIG\...), a hive name not followed by a
// backslash, and a subkey that is empty or has an empty level (a leading, trailing or doubled
// backslash would make Windows act on the parent key).
SplitKeyResult SplitStatementKey(std::string_view keyText);

} // namespace qvl
