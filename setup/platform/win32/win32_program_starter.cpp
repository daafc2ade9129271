#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include <shellapi.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"
#include "setup/platform/win32/win32_window_events.h"

namespace qvl::win32 {

bool Win32ProgramStarter::StartProgram(const ProgramCommand& command) {
    const StartedProcess started = StartProcess(command, SW_SHOWNORMAL);
    if (started.error != ERROR_SUCCESS) return false;
    KernelHandle thread(started.handles.hThread);
    KernelHandle process(started.handles.hProcess);
    return true;
}

bool Win32ProgramStarter::OpenDocument(const std::string& document, const std::string& folder) {
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr,
                      folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void Win32Waiting::Pause(uint32_t milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return;
        const DWORD slice = static_cast<DWORD>(deadline - now < 100 ? deadline - now : 100);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT);
        PumpWindowEvents();
    }
}

bool Win32Waiting::MutexInUse(const std::string& name) {
    // Created owned: when it existed already, some process still holds a handle to it.
    KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex.Valid() && !existed) ReleaseMutex(mutex.Get());
    return existed;
}

} // namespace qvl::win32
