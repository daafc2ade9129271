#include "setup/definition/folder_write_test.h"

#include "setup/base/file_helpers.h"

namespace qvl {

bool IsFolderWritable(FileSystem& files, const std::string& path) {
    const std::string base = WithTrailingBackslash(path);
    const std::string probeFolder = base + "1928283Test";
    const std::string probeFile = base + "kdjkfjpop.dat";

    if (files.CreateFolder(probeFolder) != winerr::kSuccess) return false;
    bool writable = files.WriteText(probeFile, "H\r\n") == winerr::kSuccess;
    // A failed write may still have left a file behind; never leave our probes
    // on the user's disk, and never let them make the next test fail.
    writable = files.Delete(probeFile) == winerr::kSuccess && writable;
    writable = files.RemoveFolder(probeFolder) == winerr::kSuccess && writable;
    return writable;
}

} // namespace qvl
