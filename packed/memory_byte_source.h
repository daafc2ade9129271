#pragma once
// A packed program held in memory: for tests, and for callers that already read the whole file.

#include "packed/byte_source.h"

#include <cstring>
#include <vector>

namespace qvl::packed {

class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override {
        if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
        if (size > 0) std::memcpy(buffer, bytes_.data() + offset, size);
        return true;
    }
    const std::uint8_t* View() const override { return bytes_.data(); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace qvl::packed
