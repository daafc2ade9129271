/*
 * Reports a file's size from GetFileAttributesExA on its ViewedPath, or nothing when that call
 * fails.
 */
#include "setup/platform/win32/win32_file_sizes.h"

#include "setup/platform/win32/win32_wow64_view.h"
#include <windows.h>

namespace qvl::win32 {

std::optional<uint64_t> Win32FileSizes::SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(ViewedPath(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    // The high half shifted up 32 bits, OR the low half.
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace qvl::win32
