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

// The plain line that would give a value back: "<TO>text" (REG_SZ, or REG_EXPAND_SZ when the
// text holds two % signs) or "<TO>number<TYPE>DWORD".
struct PlainRestoreLine {
    bool dword = false;
    std::string text;
};

// The statement that restores a value read before a change when the plain line would not give
// it back as it was: a type that counts as absent, or text or a number whose type or bytes the
// plain line changes (REG_EXPAND_SZ without two % signs, a number overwritten as text, ...).
// None when the plain line restores it exactly, or when it was not there at all.
std::optional<std::string> TypedRestoreStatement(std::string_view keyText,
                                                 std::string_view valueName,
                                                 const LastReadValue& before,
                                                 const PlainRestoreLine& plain);

// The type named by a <TYPE> text "HEX(n)", in any case; none for any other text.
std::optional<uint32_t> TypedValueType(std::string_view typeText);

// "0A1B..." as bytes; none unless the text is pairs of hex digits and nothing else.
std::optional<std::vector<uint8_t>> TypedValueBytes(std::string_view hex);

} // namespace qvl
