#pragma once
// A file on disk read as a byte source, for packing it.

#include "packed/byte_source.h"

#include <filesystem>
#include <fstream>

namespace qvl::tool {

class FileByteSource final : public packed::ByteSource {
  public:
    explicit FileByteSource(const std::filesystem::path& path);

    bool IsOpen() const { return in_.is_open(); }
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;

  private:
    mutable std::ifstream in_;
    std::uint64_t size_ = 0;
};

} // namespace qvl::tool
