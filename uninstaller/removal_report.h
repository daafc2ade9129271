#pragma once
// What a removal leaves to tell: lines it skipped, steps that failed, files
// left for the next restart and folders kept because they still hold files.

#include <string>
#include <vector>

namespace qvl::uninstaller {

struct RemovalReport {
    std::vector<std::string> problems;           // one readable line each
    std::vector<std::string> scheduledAtRestart; // removed or replaced at the next restart
    std::vector<std::string> keptFolders;        // named folders that still hold files

    void Problem(std::string text) { problems.push_back(std::move(text)); }
    bool RestartNeeded() const { return !scheduledAtRestart.empty(); }
};

} // namespace qvl::uninstaller
