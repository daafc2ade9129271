#pragma once
// Whether this user may create folders and files in a folder, found by trying.

#include "setup/platform/file_system.h"

#include <string>

namespace qvl {

// Creates the folder "1928283Test" and the file "kdjkfjpop.dat" (one line "H")
// in path, then deletes both. True only when every step succeeded. A
// "1928283Test" that already exists makes the test fail and is left alone;
// whatever the test itself created is removed again even when a later step
// fails.
bool IsFolderWritable(FileSystem& files, const std::string& path);

} // namespace qvl
