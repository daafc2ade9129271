#pragma once
// Replacement at restart over GetShortPathName and MoveFileEx.

#include "setup/platform/restart_replacement.h"

namespace qvl::win32 {

class Win32RestartReplacement final : public RestartReplacement {
  public:
    std::string ShortPathName(const std::string& path) override;
    WinError MoveAtRestart(const std::string& source, const std::string& target) override;
};

} // namespace qvl::win32
