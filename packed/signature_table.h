#pragma once
// The signature table a signing tool appended, as the program's security directory records it.

#include "packed/byte_source.h"

#include <cstdint>
#include <optional>

namespace qvl::packed {

struct SignatureTable {
    std::uint64_t start = 0; // file offset
    std::uint64_t size = 0;
};

// None when the program is unsigned or is not a Windows program.
std::optional<SignatureTable> FindSignatureTable(const ByteSource& program);

} // namespace qvl::packed
