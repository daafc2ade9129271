#include "setup/platform/win32/win32_process_runner.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"
#include "setup/platform/win32/win32_window_events.h"

namespace qvl::win32 {

ProcessRun Win32ProcessRunner::RunAndWait(const ProgramCommand& command, uint32_t timeoutMs) {
    const StartedProcess start = StartProcess(command, SW_SHOWNORMAL);
    if (start.error != ERROR_SUCCESS) return {start.error, false, 0};
    const PROCESS_INFORMATION& started = start.handles;
    KernelHandle thread(started.hThread);
    KernelHandle process(started.hProcess);

    ProcessRun run;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        const DWORD slice = static_cast<DWORD>(deadline - now < 100 ? deadline - now : 100);
        const DWORD waited =
            MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, slice, QS_ALLINPUT);
        if (waited == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.Get(), &code);
            run.ended = true;
            run.exitCode = code;
            break;
        }
        if (waited == WAIT_FAILED) break;
        PumpWindowEvents();
    }
    return run;
}

} // namespace qvl::win32
