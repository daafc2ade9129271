#pragma once
// What the launcher writes out of its package: only what must exist as a file, the setup
// program and its definition. setup.exe reads every other file from the package itself.

#include "packed/packed_format.h"

#include <optional>
#include <vector>

namespace qvl::launcher {

inline constexpr const char* kSetupProgramName = "setup.exe";

struct FileToExtract {
    const packed::Entry* entry;
    const char* name; // as it is written out, whatever the letter case it was packed in
};

// The setup program first, then its definition; none when the package lacks either: such a
// file is not a package this launcher can install.
std::optional<std::vector<FileToExtract>> FilesToExtract(const packed::Index& index);

} // namespace qvl::launcher
