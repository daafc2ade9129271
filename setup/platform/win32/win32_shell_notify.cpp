/*
 * Tells the shell that file associations changed, and makes the notification while
 * WithSystemFolderAsCurrent is in effect.
 */
#include "setup/platform/win32/win32_engine_services.h"

#include <windows.h>

#include <shlobj.h>

#include "setup/platform/win32/system_folder_as_current.h"

namespace qvl::win32 {

void Win32ShellNotify::AssociationsChanged() {
    WithSystemFolderAsCurrent(
        [] { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); });
}

} // namespace qvl::win32
