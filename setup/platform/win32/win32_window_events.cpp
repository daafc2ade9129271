/*
 * Drains this thread's message queue without blocking, translating and dispatching each message
 * and stopping at the first quit request.
 */
#include "setup/platform/win32/win32_window_events.h"

#include <windows.h>

namespace qvl::win32 {

void PumpWindowEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace qvl::win32
