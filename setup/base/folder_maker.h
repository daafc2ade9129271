#pragma once
// Creates every missing level of a folder path and remembers what it made.

#include "setup/base/created_folders.h"
#include "setup/platform/file_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// The first failure of a strict folder creation.
struct FolderCreateFailure {
    bool failed = false;
    WinError error = winerr::kSuccess;
    std::string description;
};

// mode 1 ignores creation errors; mode 0 follows the error mode of the item
// being installed: 0 or less ignores them, 1 or more stops at the first.
bool IsStrictFolderCreation(int16_t mode, int32_t itemErrorMode);

class FolderMaker {
  public:
    static constexpr size_t kMaxLevels = 50;

    FolderMaker(FileSystem& fs, CreatedFolderList& createdFolders)
        : fs_(fs), createdFolders_(createdFolders) {}

    // itemErrorMode is the error mode of the install item that needs the
    // folder; it only counts with mode 0. With noRecord the folders made are
    // not added to the created-folder list.
    void MakeFolderPath(const std::string& path, int32_t itemErrorMode, int16_t mode,
                        bool noRecord);

    const FolderCreateFailure& FolderCreateFailed() const { return failure_; }
    // The folders the last call made, outermost first.
    const std::vector<std::string>& LastMade() const { return made_; }

  private:
    FileSystem& fs_;
    CreatedFolderList& createdFolders_;
    FolderCreateFailure failure_;
    std::vector<std::string> made_;
};

} // namespace qvl
