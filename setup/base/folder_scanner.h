#pragma once
// Lists the files and folders under a folder, depth first, into ScanResults.

#include "setup/platform/file_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

enum class ScanMode : int16_t { FoldersAndFiles = 1, FilesOnly = 2, FoldersOnly = 3 };

class FolderScanner {
  public:
    static constexpr size_t kMaxScanResults = 100000;

    explicit FolderScanner(FileSystem& fs) : fs_(fs) {}

    // Blank folder: nothing happens. Without accumulate the results start
    // empty. pattern "*.*" takes every file; any other pattern takes the files
    // whose lower-cased name contains the pattern's text from its second
    // character on (so "*.txt" also takes "a.txt.bak"). Folders are listed
    // whatever the pattern, each before its contents when recursing.
    void ScanFolder(const std::string& folder, const std::string& pattern, ScanMode mode,
                    bool recurse, bool accumulate);
    void ClearScanResults() {
        results_.clear();
        failure_ = winerr::kSuccess;
    }
    // The first error a folder listing gave since the results were cleared
    // (an empty folder is no error).
    WinError Failure() const { return failure_; }

    // Full paths in the order the system listed them; at most kMaxScanResults.
    const std::vector<std::string>& ScanResults() const { return results_; }

  private:
    void ScanLevel(const std::string& folder, const std::string& matchText, ScanMode mode,
                   bool recurse);
    bool Full() const { return results_.size() >= kMaxScanResults; }

    FileSystem& fs_;
    std::vector<std::string> results_;
    WinError failure_ = winerr::kSuccess;
};

} // namespace qvl
