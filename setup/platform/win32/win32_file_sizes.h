#pragma once
// File sizes from GetFileAttributesExA.

#include "setup/platform/file_sizes.h"

namespace qvl::win32 {

class Win32FileSizes final : public FileSizes {
  public:
    std::optional<uint64_t> SizeOf(const std::string& path) override;
};

} // namespace qvl::win32
