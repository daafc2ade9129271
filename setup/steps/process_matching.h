#pragma once
// Which running processes come from the places an upgrade or a patch is about to overwrite.

#include "setup/platform/running_processes.h"

#include <string>
#include <vector>

namespace qvl {

class ProcessMatcher {
  public:
    // xp64: 64-bit Windows XP or Server 2003, whose process list may give bare program names.
    ProcessMatcher(std::vector<RunningProcess> listed, bool xp64)
        : listed_(std::move(listed)), xp64_(xp64) {}

    // Mode 0 matches processes whose program is path; mode -1 those whose program lies in the
    // folder path or below it (any case, on a path boundary). Returns the number of matches
    // added.
    int MatchProcesses(const std::string& path, int mode);

    const std::vector<RunningProcess>& Listed() const { return listed_; }
    const std::vector<RunningProcess>& Matched() const { return matched_; }

  private:
    bool Matches(const std::string& upperImage, const std::string& upperPath, int mode) const;

    std::vector<RunningProcess> listed_;
    bool xp64_;
    std::vector<RunningProcess> matched_;
};

} // namespace qvl
