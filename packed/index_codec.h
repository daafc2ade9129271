#pragma once
// The index and the trailer as bytes (the layout is in packed_format.h). Decoding checks the
// shape only; what the values mean is checked by the reader.

#include "packed/packed_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvl::packed {

std::vector<std::uint8_t> EncodeIndex(const std::vector<Entry>& entries, std::uint32_t dataCrc32);
std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const Trailer& trailer);

// None when the magic is not there.
std::optional<Trailer> DecodeTrailer(const std::uint8_t* bytes);
// False when the bytes do not parse as an index, or have bytes left over.
bool DecodeIndex(const std::uint8_t* bytes, std::size_t size, Index& index);

} // namespace qvl::packed
