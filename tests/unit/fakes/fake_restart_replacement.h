#pragma once
// Replacement at restart for host tests: the pending moves in order, and short
// names from a table (a path without an entry has none).

#include "setup/platform/restart_replacement.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvl::fakes {

class FakeRestartReplacement : public RestartReplacement {
  public:
    std::map<std::string, std::string> shortNames;
    std::vector<std::pair<std::string, std::string>> pendingMoves;

    std::string ShortPathName(const std::string& path) override {
        auto found = shortNames.find(path);
        return found == shortNames.end() ? std::string() : found->second;
    }
    WinError MoveAtRestart(const std::string& source, const std::string& target) override {
        pendingMoves.emplace_back(source, target);
        return winerr::kSuccess;
    }
};

} // namespace qvl::fakes
