/*
 * Forwards PlaySoundA and mciSendStringA to the system's winmm.dll, each looked up on its first
 * call and kept in a static.
 */
#include "setup/platform/win32/system_winmm.h"

#include <mmsystem.h>

#include "setup/platform/win32/system_library.h"

namespace qvl::win32::winmm {

namespace {
constexpr const wchar_t* kLibrary = L"winmm.dll";
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, PlaySoundA);
    return real ? real(sound, module, flags) : MissingSystemFunction<BOOL>(FALSE);
}

DWORD mciSendStringA(LPCSTR command, LPSTR answer, UINT answerSize, HWND callback) {
    static const auto real = QVL_SYSTEM_FUNCTION(kLibrary, mciSendStringA);
    // mciSendStringA returns an MCI error code, not a BOOL, so a missing function gives
    // MCIERR_CANNOT_LOAD_DRIVER, a nonzero code as any MCI failure is.
    return real ? real(command, answer, answerSize, callback)
                : MissingSystemFunction<DWORD>(MCIERR_CANNOT_LOAD_DRIVER);
}

} // namespace qvl::win32::winmm
