#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellox {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 of RFC 1321.
Md5Digest md5(const std::uint8_t* data, std::size_t size);

} // namespace pellox
