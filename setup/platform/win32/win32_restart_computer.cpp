/*
 * Reboots the computer; on NT, only once the shutdown privilege is enabled.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

namespace qvl::win32 {

void RestartComputer(bool ntFamily) {
    if (ntFamily && !SetTokenPrivilege("SeShutdownPrivilege", true)) return;
    ExitWindowsEx(EWX_REBOOT, 0);
}

} // namespace qvl::win32
