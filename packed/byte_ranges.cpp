/*
 * Hands a range of a source to a visitor in pieces of at most 256 KiB. Each piece points into the
 * view when there is one; otherwise it is read into one reused buffer.
 */
#include "packed/byte_ranges.h"

#include <algorithm>
#include <vector>

namespace qvl::packed {

namespace {

constexpr std::size_t kPieceSize = 256 * 1024;

} // namespace

ReadError ForEachPiece(const ByteSource& source, std::uint64_t offset, std::uint64_t size,
                       const PieceVisitor& visit) {
    const std::uint64_t total = source.Size();
    // The whole range is checked up front as a subtraction, so that offset plus size cannot
    // overflow.
    if (offset > total || size > total - offset) return ReadError::kUnreadable;
    const std::uint8_t* view = source.View();
    std::vector<std::uint8_t> buffer(
        view ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size, kPieceSize)));
    while (size > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, kPieceSize));
        const std::uint8_t* data = view ? view + static_cast<std::size_t>(offset) : buffer.data();
        if (!view && !source.ReadAt(offset, buffer.data(), piece)) return ReadError::kUnreadable;
        if (const ReadError error = visit(data, piece); error != ReadError::kNone) return error;
        offset += piece;
        size -= piece;
    }
    return ReadError::kNone;
}

} // namespace qvl::packed
