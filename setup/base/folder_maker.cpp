#include "setup/base/folder_maker.h"

#include "setup/base/file_helpers.h"
#include "setup/platform/error_text.h"

#include <optional>
#include <vector>

namespace qvl {

namespace {

// C:\A\B gives C:, C:\A and C:\A\B. Trailing backslashes are dropped first:
// C:\A\ would otherwise name C:\A twice and fail on its second creation.
std::vector<std::string> FolderLevels(std::string path) {
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    std::vector<std::string> levels;
    for (size_t i = 0; i < path.size() && levels.size() < FolderMaker::kMaxLevels; ++i)
        if (path[i] == '\\') levels.push_back(path.substr(0, i));
    if (levels.size() < FolderMaker::kMaxLevels) levels.push_back(path);
    return levels;
}

struct Probe {
    std::optional<size_t> firstMissing;  // index of the shallowest level to create
    WinError refusal = winerr::kSuccess; // when none: why the shallowest attempt failed
};

// From the deepest level up, the first level that can be created is where
// creation must start. That probe is the level made: removing it and making
// it again would leave the same folder at twice the cost (each call is a
// round trip to the file system, and an install makes a folder per source
// folder).
Probe FindFirstMissingLevel(FileSystem& fs, const std::vector<std::string>& levels) {
    Probe probe;
    for (size_t i = levels.size(); i-- > 0;) {
        WinError error = fs.CreateFolder(levels[i]);
        if (error == winerr::kSuccess) {
            probe.firstMissing = i;
            return probe;
        }
        if (error != winerr::kAlreadyExists) probe.refusal = error;
    }
    return probe;
}

} // namespace

bool IsStrictFolderCreation(int16_t mode, int32_t itemErrorMode) {
    return mode != 1 && itemErrorMode >= 1;
}

void FolderMaker::MakeFolderPath(const std::string& path, int32_t itemErrorMode, int16_t mode,
                                 bool noRecord) {
    failure_ = {};
    made_.clear();
    const bool strict = IsStrictFolderCreation(mode, itemErrorMode);
    std::vector<std::string> levels = FolderLevels(path);
    Probe probe = FindFirstMissingLevel(fs_, levels);

    if (!probe.firstMissing) {
        // Nothing could be made: fine when the folder is there already;
        // otherwise a strict caller learns why the path was refused.
        if (strict && !FolderExists(fs_, path)) {
            WinError error =
                probe.refusal != winerr::kSuccess ? probe.refusal : winerr::kPathNotFound;
            failure_ = {true, error, DescribeWinError(error)};
        }
        return;
    }

    for (size_t i = *probe.firstMissing; i < levels.size(); ++i) {
        if (i == *probe.firstMissing) {
            made_.push_back(levels[i]);
            continue;
        }
        WinError error = fs_.CreateFolder(levels[i]);
        if (error == winerr::kSuccess) {
            made_.push_back(levels[i]);
        } else if (strict) {
            failure_ = {true, error, DescribeWinError(error)};
            return;
        }
    }
    if (noRecord) return;
    for (const std::string& folder : made_)
        createdFolders_.Insert(folder);
}

} // namespace qvl
