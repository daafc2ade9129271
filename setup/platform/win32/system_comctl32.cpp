/*
 * Forwards each common-control call to the function of that name in the system's comctl32.dll,
 * found on its first call and kept in a static. Where the DLL or the function is missing, the
 * wrapper gives the call's own failure value with ERROR_PROC_NOT_FOUND as the last error.
 */
#include "setup/platform/win32/system_comctl32.h"

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::comctl32 {

namespace {
constexpr const wchar_t* kLibrary = L"comctl32.dll";
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    // The lookup runs once, on the first call; a null result is kept as well, so a missing
    // function is not looked for again on later calls.
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, InitCommonControlsEx);
    return real ? real(controls) : MissingSystemFunction<BOOL>(FALSE);
}

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, SetWindowSubclass);
    return real ? real(window, procedure, id, data) : MissingSystemFunction<BOOL>(FALSE);
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, RemoveWindowSubclass);
    return real ? real(window, procedure, id) : MissingSystemFunction<BOOL>(FALSE);
}

// Only a subclass procedure calls it, and there is none without SetWindowSubclass.
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, DefSubclassProc);
    return real ? real(window, message, wParam, lParam) : MissingSystemFunction<LRESULT>(0);
}

} // namespace qvl::win32::comctl32
