#pragma once
// Walking a range of a byte source in pieces, straight from its view when it has one.

#include "packed/byte_source.h"
#include "packed/packed_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qvl::packed {

// Each piece goes to the visitor; a visitor result other than kNone stops the walk and is
// returned. kUnreadable when the source cannot give the bytes.
using PieceVisitor = std::function<ReadError(const std::uint8_t* data, std::size_t size)>;
ReadError ForEachPiece(const ByteSource& source, std::uint64_t offset, std::uint64_t size,
                       const PieceVisitor& visit);

} // namespace qvl::packed
