#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellox {

// The text forms the library reports: a digest's bytes in output order as
// upper-case hexadecimal pairs without separators, and a CRC-32 as an unsigned
// decimal number without leading zeros.
std::string hex_text(const std::uint8_t* digest, std::size_t size);
std::string decimal_text(std::uint32_t value);

} // namespace pellox
