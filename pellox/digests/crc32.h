#pragma once

#include "pellox/digests/digest_path.h"

#include <cstddef>
#include <cstdint>

namespace pellox {

// CRC-32 of ISO 3309 / ITU-T V.42: reflected polynomial 0xEDB88320, register
// preset to all ones and inverted at the end.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size,
                    DigestPath path = DigestPath::Fastest);

namespace detail {
// Advances a raw (not inverted) CRC register over data with table lookups.
std::uint32_t crc32_update_sliced(std::uint32_t reg, const std::uint8_t* data, std::size_t size);
// Carry-less multiplication folding; needs PCLMULQDQ and SSE4.1, and size >= 64
// with size a multiple of 16.
std::uint32_t crc32_update_folded(std::uint32_t reg, const std::uint8_t* data, std::size_t size);
} // namespace detail

} // namespace pellox
