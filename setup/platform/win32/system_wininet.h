#pragma once
// The Internet connection state, from the system's wininet.dll (no KnownDLL: see
// system_library.h).

#include <windows.h>

namespace qvl::win32::wininet {

BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved);

} // namespace qvl::win32::wininet
