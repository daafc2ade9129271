#pragma once
// A registry value of a type the statements do not read as text or number (binary, multi-string,
// 64-bit number, ...), as a statement of QVLun.dat that writes it back exactly:
//   SETKEYVALUE:<key text><VALUE><name><TO><bytes as pairs of hex digits><TYPE>HEX(<type>)
// with the type number in decimal. It only adds to the statements earlier files hold; an
// uninstaller that does not know the form refuses its type and leaves the value alone.

#include "setup/base/registry_helpers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

std::string TypedValueStatement(std::string_view keyText, std::string_view valueName,
                                const StoredRegistryValue& value);

// The statement that restores a value read before a change when it was of a type that counts
// as absent; none when it was text, a number, or not there at all.
std::optional<std::string> TypedRestoreStatement(std::string_view keyText,
                                                 std::string_view valueName,
                                                 const LastReadValue& before);

// The type named by a <TYPE> text "HEX(n)", in any case; none for any other text.
std::optional<uint32_t> TypedValueType(std::string_view typeText);

// "0A1B..." as bytes; none unless the text is pairs of hex digits and nothing else.
std::optional<std::vector<uint8_t>> TypedValueBytes(std::string_view hex);

} // namespace qvl
