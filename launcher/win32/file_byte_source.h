#pragma once
// The bytes of a file on disk, read where they are asked for.

#include "packed/byte_source.h"
#include "setup/platform/win32/win32_handle.h"

#include <memory>
#include <string>

namespace qvl::launcher::win32 {

class FileByteSource final : public packed::ByteSource {
  public:
    // Opened for reading, shared with other readers (setup reads the same file) but not with
    // writers: the bytes checked are the bytes used. Null when it cannot be opened.
    static std::unique_ptr<FileByteSource> Open(const std::string& path);

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;

  private:
    FileByteSource(qvl::win32::FileHandle file, std::uint64_t size)
        : file_(std::move(file)), size_(size) {}
    qvl::win32::FileHandle file_;
    std::uint64_t size_ = 0;
};

} // namespace qvl::launcher::win32
