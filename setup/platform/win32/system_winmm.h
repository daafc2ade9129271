#pragma once
// Sound and the media control interface, from the system's winmm.dll (no KnownDLL: see
// system_library.h).

#include <windows.h>

namespace qvl::win32::winmm {

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
// Gives MCIERR_CANNOT_LOAD_DRIVER when the system has no winmm.dll.
DWORD mciSendStringA(LPCSTR command, LPSTR answer, UINT answerSize, HWND callback);

} // namespace qvl::win32::winmm
