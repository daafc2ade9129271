#pragma once
// What the launcher writes out of its package: only what must exist as a file, the setup
// program and its definition. setup.exe reads every other file from the package itself.

#include "packed/packed_format.h"

#include <optional>
#include <vector>

namespace qvl::launcher {

inline constexpr const char* kSetupProgramName = "setup.exe";

// The entries to extract, the setup program first; none when the package lacks either: such
// a file is not a package this launcher can install.
std::optional<std::vector<const packed::Entry*>> FilesToExtract(const packed::Index& index);

} // namespace qvl::launcher
