#pragma once
// Piecewise file reading over CreateFileA and ReadFile.

#include "setup/platform/file_reader.h"

namespace qvl::win32 {

class Win32FileReader final : public FileReader {
  public:
    OpenedFile OpenForReading(const std::string& path) override;
};

} // namespace qvl::win32
