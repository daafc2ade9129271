#pragma once
// Replacing a file at the next restart: the system's pending moves of the NT
// family, and the short names the older systems' WinInit.ini needs.

#include "setup/platform/win_errors.h"

#include <string>

namespace qvl {

class RestartReplacement {
  public:
    virtual ~RestartReplacement() = default;

    // The short (8.3) form of an existing path; empty when the system gives
    // none.
    virtual std::string ShortPathName(const std::string& path) = 0;
    // MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT: moves source over target at
    // the next restart, or deletes source then when target is empty.
    virtual WinError MoveAtRestart(const std::string& source, const std::string& target) = 0;
};

} // namespace qvl
