#pragma once
// File versions over GetFileVersionInfo and VerQueryValue.

#include "setup/platform/file_version.h"

namespace qvl::win32 {

class Win32FileVersionReader final : public FileVersionReader {
  public:
    FileVersionResult ReadFileVersion(const std::string& path) override;
};

} // namespace qvl::win32
