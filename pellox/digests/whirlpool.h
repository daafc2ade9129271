#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellox {

using WhirlpoolDigest = std::array<std::uint8_t, 64>;

// Whirlpool in its final 2003 form (ISO/IEC 10118-3:2004): the revised S-box,
// the circulant matrix with first row 1, 1, 4, 1, 8, 5, 2, 9, ten rounds and a
// 256-bit length counter.
WhirlpoolDigest whirlpool(const std::uint8_t* data, std::size_t size);

namespace detail {
// The 8x8 S-box, exposed so tests can check it against its published rows.
std::uint8_t whirlpool_sbox(std::uint8_t x);
} // namespace detail

} // namespace pellox
