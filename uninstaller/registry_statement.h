#pragma once
// One registry statement of QVLun.dat, parsed before anything runs so that a
// bad line is skipped up front and never leaves the registry half undone.

#include "setup/base/registry_helpers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvl::uninstaller {

struct RegistryStatement {
    enum class Kind { DeleteKey, CreateKey, DeleteValue, SetValue };
    Kind kind = Kind::DeleteKey;
    uint32_t root = 0;
    std::string subkey;
    std::string valueName;                    // DeleteValue, SetValue
    std::string data;                         // SetValue
    bool dword = false;                       // SetValue: <TYPE>DWORD
    std::optional<StoredRegistryValue> exact; // SetValue: <TYPE>HEX(n), type and bytes as stored
    std::optional<std::string> condition;     // SetValue: the text after <IF>
    std::string line;                         // as written

    bool TouchesClassesRoot() const;
    // The product's own Add/Remove Programs entry, kept in the product data's view.
    bool IsUninstallEntryDelete() const;
};

struct StatementParse {
    std::optional<RegistryStatement> statement;
    std::string problem; // why the line was not taken
};

StatementParse ParseRegistryStatement(std::string_view line);

} // namespace qvl::uninstaller
