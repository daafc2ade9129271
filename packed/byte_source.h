#pragma once
// Random access to the bytes of a packed program, whatever holds them: a file, a mapped
// view of one, or memory in tests.

#include <cstddef>
#include <cstdint>

namespace qvl::packed {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly size bytes at offset; false when the source cannot give them all.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const = 0;
    // The whole source as one block of memory, when it is one (a mapped view); null otherwise.
    virtual const std::uint8_t* View() const { return nullptr; }
};

} // namespace qvl::packed
