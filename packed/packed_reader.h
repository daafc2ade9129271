#pragma once
// Reading a packed program: finding and checking its index, checking its stored bytes,
// and streaming one file out with its SHA-256 checked.

#include "packed/byte_source.h"
#include "packed/packed_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace qvl::packed {

enum class ReadError {
    kNone,
    kNoPackage,    // no trailer where one belongs: a plain program, or a truncated one
    kIndexDamaged, // the index does not match its SHA-256, or does not parse, or points outside
    kDataDamaged,  // stored bytes do not match the SHA-256 recorded for them
    kUnreadable,   // the source could not give bytes it has
    kWriteFailed,  // the sink refused bytes
};

// Where a signature table starts, from the program's security directory; none when the
// program is unsigned or is not a Windows program at all.
std::optional<std::uint64_t> SignatureStart(const ByteSource& program);

// The trailer and the index, with the index's SHA-256 and every entry's bounds checked.
std::optional<Index> ReadIndex(const ByteSource& program, ReadError* error = nullptr);

// Checks every stored byte once against the index's CRC-32: what a launcher does before
// anything is written.
ReadError CheckStoredBytes(const ByteSource& program, const Index& index);

// Hands the file's bytes to the sink in pieces, inflating deflated files. The SHA-256 is
// compared after the last piece: kDataDamaged then means the sink already had wrong bytes,
// and the caller removes what it wrote. A sink returning false stops with kWriteFailed.
using ByteSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;
ReadError StreamEntry(const ByteSource& program, const Entry& entry, const ByteSink& sink);

} // namespace qvl::packed
