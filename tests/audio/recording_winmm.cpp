// A stand-in for the system's winmm.dll that plays nothing and writes each call it is given,
// one line per call, to "<its own path>.calls". A test puts it in the system folder for one
// program, so it can read what that program asked to play and when it stopped.

// Without the system's own declarations of the functions this file defines.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {

HMODULE self = nullptr;

void Record(const std::string& line) {
    char path[MAX_PATH + 8] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    lstrcatA(path, ".calls");
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) self = instance;
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
    Record(std::string("PlaySoundA ") + (sound ? sound : "(none)") + " " + std::to_string(flags));
    return TRUE;
}

__declspec(dllexport) DWORD WINAPI mciSendStringA(LPCSTR command, LPSTR answer, UINT size, HWND) {
    if (answer && size > 0) answer[0] = '\0';
    Record(std::string("mciSendStringA ") + (command ? command : "(none)"));
    return 0;
}

} // extern "C"
