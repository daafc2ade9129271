#pragma once
// The common controls the program calls, from the system's comctl32.dll (version 6 through the
// manifest). comctl32 is no KnownDLL: see system_library.h.

#include <windows.h>

#include <commctrl.h>

namespace qvl::win32::comctl32 {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace qvl::win32::comctl32
