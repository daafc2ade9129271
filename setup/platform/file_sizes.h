#pragma once
// The size of a file, for what the installed product occupies.

#include <cstdint>
#include <optional>
#include <string>

namespace qvl {

class FileSizes {
  public:
    virtual ~FileSizes() = default;
    // None when the file cannot be reached.
    virtual std::optional<uint64_t> SizeOf(const std::string& path) = 0;
};

} // namespace qvl
