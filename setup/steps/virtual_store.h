#pragma once
// On Windows Vista and later, a program that wrote into its folder under Program Files without
// the right to do so had its files redirected into the user's VirtualStore. An upgrade takes
// the user's copy of an old data file from there instead of the stale one left behind.

#include "setup/platform/file_system.h"
#include "setup/platform/shell_folders.h"

#include <string>

namespace qvl {

struct VirtualStoreInputs {
    int windowsMajorVersion = 0;
    bool noVirtualStoreProcess = false; // NOVIRTUALSTOREPROCESS
    std::string previousFolder;         // the folder of the version being upgraded
    std::string programFilesFolder;
};

// Made once per upgrade: it finds the store folders then.
class VirtualStoreSubstitution {
  public:
    VirtualStoreSubstitution(FileSystem& files, ShellFolders& shell,
                             const VirtualStoreInputs& inputs);

    // The source of an upgrade file (already completed with the previous folder), or the
    // VirtualStore copy of it when one exists. A pattern ("*.") moves to the stored folder
    // when that folder exists.
    std::string SubstituteVirtualStoreSource(const std::string& source) const;

  private:
    FileSystem& files_;
    std::string previousFolder_;
    std::string programFilesFolder_;
    std::string store_, secondStore_; // store_ empty: nothing is ever substituted
};

} // namespace qvl
