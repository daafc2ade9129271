/*
 * Reads the fixed version block of a file's version resource through the version wrappers. It
 * returns the high and low 32-bit version words, or the error of the step that failed.
 */
#include "setup/platform/win32/win32_file_version.h"

#include "setup/platform/win32/system_version.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

#include <vector>

namespace qvl::win32 {

FileVersionResult Win32FileVersionReader::ReadFileVersion(const std::string& named) {
    const std::string path = ViewedPath(named);
    DWORD ignored = 0;
    DWORD size = version::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    // Zero means there is no version resource or the call failed.
    if (size == 0) return {LastErrorOr(ERROR_RESOURCE_TYPE_NOT_FOUND)};
    std::vector<char> block(size);
    if (!version::GetFileVersionInfoA(path.c_str(), 0, size, block.data()))
        return {LastErrorOr(ERROR_RESOURCE_DATA_NOT_FOUND)};
    void* value = nullptr;
    UINT length = 0;
    // The root query "\\" yields VS_FIXEDFILEINFO; a missing or short block counts as no data.
    if (!version::VerQueryValueA(block.data(), "\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {ERROR_RESOURCE_DATA_NOT_FOUND};
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    return {ERROR_SUCCESS, fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

} // namespace qvl::win32
