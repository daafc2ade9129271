#pragma once
// File version resources, from the system's version.dll (no KnownDLL: see system_library.h).

#include <windows.h>

namespace qvl::win32::version {

DWORD GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD size, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);

} // namespace qvl::win32::version
