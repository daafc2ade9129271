#pragma once
// Removing a folder with everything in it.

#include "setup/platform/file_system.h"

#include <string>

namespace qvl::launcher {

// Read-only files go too. What cannot be removed (a file still open) stays; the rest goes.
void RemoveFolderTree(FileSystem& files, const std::string& folder);

} // namespace qvl::launcher
