/*
 * Forwards IsNetworkAlive to the system's sensapi.dll, looked up once on first call; without it
 * the call gives FALSE with ERROR_PROC_NOT_FOUND set.
 */
#include "setup/platform/win32/system_sensapi.h"

#include <sensapi.h>

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::sensapi {

BOOL IsNetworkAlive(LPDWORD flags) {
    static const auto real = QVL_SYSTEM_FUNCTION(L"sensapi.dll", IsNetworkAlive);
    return real ? real(flags) : MissingSystemFunction<BOOL>(FALSE);
}

} // namespace qvl::win32::sensapi
