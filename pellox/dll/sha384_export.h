#pragma once

#include <cstddef>

namespace pellox::dll {

// SHA-384 of data into 48 bytes; 0, or -1 (nothing written) for a missing
// pointer.
int sha384_into(const unsigned char* data, std::size_t length, unsigned char* digest48);

} // namespace pellox::dll
