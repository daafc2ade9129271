#pragma once
// The folder chooser's lines: the chosen folder's path from the drive's root
// down, one level per line, then the folders inside it, sorted. Picking a line
// makes its folder the chosen one.

#include <string>
#include <vector>

#include "setup/platform/file_system.h"

namespace qvl {

struct FolderListLine {
    std::string text;  // the folder's name ("C:\" for the root)
    std::string path;  // its full path
    int depth = 0;     // indentation level
    bool open = false; // on the chosen path (not a folder inside it)
};

struct FolderListing {
    std::vector<FolderListLine> lines;
    int chosen = -1; // the line of the chosen folder
};

// path: "C:\Program Files\Acme" or "C:\"; the folders inside it come from
// files. A path that does not exist lists its nearest existing parent.
FolderListing ListFolders(const std::string& path, FileSystem& files);

// "C:\" for "c:\x\y" (upper-cased drive letter); empty without a drive letter.
std::string DriveRootOf(const std::string& path);

// The folders inside a folder, sorted by name regardless of case.
std::vector<std::string> Subfolders(const std::string& folder, FileSystem& files);

// folder + "\\" + name, with no doubled backslash after a root such as "C:\\".
std::string JoinFolder(const std::string& folder, const std::string& name);

// Whether a drive's root can be read ("There is no disk in the drive ...").
bool DriveReadable(const std::string& root, FileSystem& files);

} // namespace qvl
