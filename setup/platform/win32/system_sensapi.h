#pragma once
// Whether a network is alive, from the system's sensapi.dll (no KnownDLL: see
// system_library.h).

#include <windows.h>

namespace qvl::win32::sensapi {

BOOL IsNetworkAlive(LPDWORD flags);

} // namespace qvl::win32::sensapi
