/*
 * Forwards InternetGetConnectedState to the system's wininet.dll, looked up once; without the
 * function it reports FALSE, meaning not connected, with ERROR_PROC_NOT_FOUND set.
 */
#include "setup/platform/win32/system_wininet.h"

#include <wininet.h>

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::wininet {

BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved) {
    static const auto real = QVL_SYSTEM_FUNCTION(L"wininet.dll", InternetGetConnectedState);
    return real ? real(flags, reserved) : MissingSystemFunction<BOOL>(FALSE);
}

} // namespace qvl::win32::wininet
