#pragma once
// The fixed file information of a file's version resource.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <string>

namespace qvl {

// The two file-version words of VS_FIXEDFILEINFO; error is 0 when they hold
// the answer.
struct FileVersionResult {
    WinError error = winerr::kSuccess;
    uint32_t versionMS = 0;
    uint32_t versionLS = 0;
};

class FileVersionReader {
  public:
    virtual ~FileVersionReader() = default;

    // A file without a version resource, or one that cannot be read, gives an
    // error (ERROR_RESOURCE_TYPE_NOT_FOUND and the like).
    virtual FileVersionResult ReadFileVersion(const std::string& path) = 0;
};

} // namespace qvl
