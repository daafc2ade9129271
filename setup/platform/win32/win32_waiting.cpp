/*
 * Waits without freezing the windows: Pause sleeps in slices of at most 100 ms and dispatches
 * window messages after each slice, and MutexInUse probes a named mutex.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_window_events.h"

namespace qvl::win32 {

void Win32Waiting::Pause(uint32_t milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return;
        // A 250 ms pause waits 100, 100, then 50 ms; arriving input wakes a slice early, and the
        // loop then checks the deadline again.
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
