/*
 * Turns digest bytes into upper-case hex, high nibble first and two characters a byte, and a CRC
 * into plain decimal.
 */
#include "pellox/digests/text_form.h"

namespace pellox {

std::string hex_text(const std::uint8_t* digest, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // A size of 0 gives an empty string.
    std::string text(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0xF];
    }
    return text;
}

std::string decimal_text(std::uint32_t value) {
    return std::to_string(value);
}

} // namespace pellox
