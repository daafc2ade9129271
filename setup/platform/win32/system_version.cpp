/*
 * Forwards the three version-resource calls to the system's version.dll, each looked up once on
 * its first call and held in a static.
 */
#include "setup/platform/win32/system_version.h"

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::version {

namespace {
constexpr const wchar_t* kLibrary = L"version.dll";
}

DWORD GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, GetFileVersionInfoSizeA);
    // 0 is this call's own failure result, so without the function the caller sees its usual
    // failure, with ERROR_PROC_NOT_FOUND as the last error.
    return real ? real(path, handle) : MissingSystemFunction<DWORD>(0);
}

BOOL GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD size, LPVOID data) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, GetFileVersionInfoA);
    return real ? real(path, handle, size, data) : MissingSystemFunction<BOOL>(FALSE);
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, VerQueryValueA);
    return real ? real(block, subBlock, buffer, length) : MissingSystemFunction<BOOL>(FALSE);
}

} // namespace qvl::win32::version
