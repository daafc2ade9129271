/*
 * Turns a registry value into the HEX-typed SETKEYVALUE statement, and parses the two parts of
 * such a statement back into a type number and bytes. TypedRestoreStatement compares the value
 * read before a change with the plain line that would restore it, and calls TypedValueStatement
 * only when the plain line falls short. TypedValueType and TypedValueBytes go the other way,
 * reading the <TYPE> text and the <TO> hex digits.
 */
#include "setup/steps/registry_typed_value.h"

#include "pellox/digests/text_form.h"
#include "setup/base/text.h"

#include <algorithm>
#include <charconv>

namespace qvl {

namespace {

constexpr std::string_view kHexType = "HEX(";

// Gives the value of one hex digit in either case. Any other character gives none, which makes
// TypedValueBytes reject the whole text.
std::optional<uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return std::nullopt;
}

} // namespace

std::string TypedValueStatement(std::string_view keyText, std::string_view valueName,
                                const StoredRegistryValue& value) {
    // The type number goes into HEX(...) in decimal, so type 3 ends the statement in
    // "<TYPE>HEX(3)", which TypedValueType reads back.
    return "SETKEYVALUE:" + std::string(keyText) + "<VALUE>" + std::string(valueName) + "<TO>" +
           pellox::hex_text(value.bytes.data(), value.bytes.size()) + "<TYPE>" +
           std::string(kHexType) + std::to_string(value.type) + ")";
}

namespace {

bool PlainLineRestoresExactly(const StoredRegistryValue& value, const PlainRestoreLine& plain) {
    // A DWORD line restores only a stored REG_DWORD of exactly four bytes; the number itself is
    // not compared.
    if (plain.dword) return value.type == regtype::kDword && value.bytes.size() == 4;
    // Text with two or more % signs would be written as REG_EXPAND_SZ, and any other text as
    // REG_SZ, with the characters plus one zero byte. For example, "a%b%" matches only a
    // REG_EXPAND_SZ stored as 'a','%','b','%',0.
    const bool expands = std::count(plain.text.begin(), plain.text.end(), '%') >= 2;
    std::vector<uint8_t> bytes(plain.text.begin(), plain.text.end());
    bytes.push_back(0);
    return value.type == (expands ? regtype::kExpandSz : regtype::kSz) && value.bytes == bytes;
}

} // namespace

std::optional<std::string> TypedRestoreStatement(std::string_view keyText,
                                                 std::string_view valueName,
                                                 const LastReadValue& before,
                                                 const PlainRestoreLine& plain) {
    // A value that did not exist before gets no typed statement.
    if (!before.stored) return std::nullopt;
    // A value read as text or a number needs a typed statement only when the plain line would
    // change its type or bytes.
    if (before.status == winerr::kSuccess) {
        // A text that spans lines has no place in the line-based file either way.
        if (plain.text.find_first_of("\r\n") != std::string::npos) return std::nullopt;
        if (PlainLineRestoresExactly(*before.stored, plain)) return std::nullopt;
    } else if (before.status != kUnsupportedValueType) {
        return std::nullopt;
    }
    // Reached for an unsupported type, or for text or a number that the plain line would not
    // restore exactly.
    return TypedValueStatement(keyText, valueName, *before.stored);
}

std::optional<uint32_t> TypedValueType(std::string_view typeText) {
    const std::string upper = text::Upper(text::Trim(typeText));
    // Upper-casing lets "hex(4)" match. The trim removes blanks only around the whole text, so
    // "HEX( 4)" still fails in from_chars, which does not skip blanks.
    if (!upper.starts_with(kHexType) || !upper.ends_with(')')) return std::nullopt;
    const std::string_view number =
        std::string_view(upper).substr(kHexType.size(), upper.size() - kHexType.size() - 1);
    uint32_t type = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), type);
    // Empty digits, a number beyond uint32_t, or anything after the digits gives none; "HEX(4x)"
    // stops at 'x'.
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return type;
}

std::optional<std::vector<uint8_t>> TypedValueBytes(std::string_view hex) {
    // An odd count cannot split into pairs. Empty text gives an empty byte vector.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::optional<uint8_t> high = HexDigit(hex[i]);
        const std::optional<uint8_t> low = HexDigit(hex[i + 1]);
        if (!high || !low) return std::nullopt;
        // The high digit comes first, so "1B" gives 1*16+11 = 27.
        bytes.push_back(uint8_t(*high << 4 | *low));
    }
    return bytes;
}

} // namespace qvl
