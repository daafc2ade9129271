#pragma once
// This process's view of 64-bit Windows (setup/platform/wow64_view.h): in the
// 64-bit build that of a 32-bit program, so that it reaches the keys and files
// the shipped 32-bit program reaches; in the 32-bit build one that changes
// nothing, since WOW64 itself does it there.

#include "setup/platform/wow64_view.h"

#include <string>

namespace qvl::win32 {

// One for the whole process, as the redirection state it stands for.
Wow64View& ProcessWow64View();

// Shorthands for the Win32 calls: the mask and the path as the view has them.
inline uint32_t ViewedAccess(uint32_t root, uint32_t access) {
    return ProcessWow64View().RegistryAccess(root, access);
}
inline std::string ViewedPath(const std::string& path) {
    return ProcessWow64View().FilePath(path);
}

} // namespace qvl::win32
