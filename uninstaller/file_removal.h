#pragma once
// Deletes the files, patterns, links and folders QVLun.dat names, and nothing
// else: folders only when empty, never a walk into a folder, never a path
// reached through a link or junction inside the product's folders.

#include "setup/platform/file_system.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/uninstall_services.h"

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

    void Remove(const std::string& entry);
    // A folder with other content stays and is reported as kept.
    void RemoveFolderIfEmpty(const std::string& folder);
    // Folders that only still hold files waiting for the restart go with them.
    void Finish();

  private:
    bool ReachedThroughLink(const std::string& path);
    void DeleteFile(const std::string& path, uint32_t attributes);
    void DeleteMatching(const std::string& pattern);
    void RemoveFolder(const std::string& path);
    void RemoveVirtualStoreCopy(const std::string& path, bool folder);
    bool InsideNamedFolder(const std::string& path) const;

    FileSystem& files_;
    UninstallServices& services_;
    RemovalReport& report_;
    std::vector<std::string> namedFolders_;
    std::string virtualStoreFolder_;
    std::vector<std::string> foldersNotEmpty_;
};

// True when path is folder or lies below it (no regard to case).
bool IsSameOrInside(const std::string& path, const std::string& folder);

} // namespace qvl::uninstaller
