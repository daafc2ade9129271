#pragma once
// Deletes the files, patterns, links and folders QVLun.dat names, and nothing
// else: folders only when empty, never a walk into a folder, never a path
// reached through a link or junction inside the product's folders.

#include "setup/platform/file_system.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/uninstall_services.h"

#include <set>
#include <string>
#include <vector>

namespace qvl::uninstaller {

class FileRemoval {
  public:
    // namedFolders: the installation folder and every folder the file names;
    // links below them are never passed through. virtualStoreFolder: empty
    // when the VirtualStore copies stay.
    FileRemoval(FileSystem& files, UninstallServices& services, RemovalReport& report,
                std::vector<std::string> namedFolders, std::string virtualStoreFolder);

    // Files that the backups put back: never deleted, also not on a later
    // run, when they hold the user's own file again.
    void Spare(std::vector<std::string> paths) { spared_ = std::move(paths); }

    // False, with the reason reported, for a path that is reached through a
    // link or junction, or whose folders cannot be examined. Each folder is
    // examined once per run.
    bool SafelyReachable(const std::string& path);

    void Remove(const std::string& entry);
    // A folder with other content stays and is reported as kept.
    void RemoveFolderIfEmpty(const std::string& folder);
    // Tries the folders that would not go once more, deepest first: those
    // still holding files waiting for the restart, or that failed for
    // another reason, go at the restart; those holding other files are kept.
    void Finish();

  private:
    void DeleteFile(const std::string& path, uint32_t attributes);
    void DeleteMatching(const std::string& pattern);
    void RemoveFolder(const std::string& path);
    void RemoveVirtualStoreCopy(const std::string& path, bool folder);
    bool InsideNamedFolder(const std::string& path) const;
    bool IsSpared(const std::string& path) const;

    FileSystem& files_;
    UninstallServices& services_;
    RemovalReport& report_;
    std::vector<std::string> namedFolders_;
    std::string virtualStoreFolder_;
    std::vector<std::string> foldersLeft_;
    std::vector<std::string> spared_;
    std::set<std::string> examined_; // folders known not to be links, upper-cased
};

// True for the errors that say a path is not there (anymore).
bool IsMissing(WinError error);
// The report's line for a step that failed: "path - what (error n)".
std::string FailureLine(const std::string& path, const char* what, WinError error);

// True when path is folder or lies below it (no regard to case).
bool IsSameOrInside(const std::string& path, const std::string& folder);

} // namespace qvl::uninstaller
