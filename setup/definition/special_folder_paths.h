#pragma once
// The path a "<&H..>" folder token stands for: the shell's answer, else a
// fallback built from the folders we know, else "<FOLDERNOTFOUND>".

#include "setup/base/run_state.h"
#include "setup/platform/file_system.h"
#include "setup/platform/shell_folders.h"

#include <cstdint>
#include <string>

namespace qvl {

// The marker the copy engine and the links skip on: the definition asked for a
// folder this machine does not have.
inline constexpr const char* kFolderNotFound = "<FOLDERNOTFOUND>";

// What the token replacement reads. Folders in `state`: windowsFolder,
// programFilesFolder, commonFilesFolder; `install`: progpath and thelet.
struct FolderTokenSources {
    const RunState& state;
    const InstallMembers& install;
    ShellFolders& shell;
    FileSystem& files;
};

// The user's own folder that stands in for a common (all users) folder, for a
// non-administrator's links; other numbers come back unchanged.
int32_t UsersOwnFolderFor(int32_t number);

// The path for special folder `number`: CommonFilesFolder for 0x2B when known,
// else the shell's path, else the fallback of the number when it names an
// existing folder, else kFolderNotFound.
std::string SpecialFolderPath(int32_t number, const FolderTokenSources& sources);

} // namespace qvl
