/*
 * Runs a program and waits for it while keeping this thread's window events flowing, so a window
 * owned by setup stays responsive during the wait. Both public calls share one loop that differs
 * only in its deadline and stop test: RunAndWait uses a fixed timeout, and RunAndWaitWhile uses an
 * endless deadline with the caller's test.
 */
#include "setup/platform/win32/win32_process_runner.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"
#include "setup/platform/win32/win32_window_events.h"

namespace qvl::win32 {

namespace {

// Starts the program and waits for its end, in slices between which window events run, until
// the deadline passes or keepWaiting answers false.
ProcessRun RunAndWaitUntil(const ProgramCommand& command, ULONGLONG deadline,
                           const std::function<bool()>& keepWaiting) {
    const StartedProcess start = StartProcess(command, SW_SHOWNORMAL);
    if (start.error != ERROR_SUCCESS) return {start.error, false, 0};
    const PROCESS_INFORMATION& started = start.handles;
    KernelHandle thread(started.hThread);
    KernelHandle process(started.hProcess);

    ProcessRun run;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        // Each wait lasts at most 100 ms, or less when less time is left: with 250 ms left it
        // waits 100, and with 40 left it waits 40.
        const DWORD slice = static_cast<DWORD>(deadline - now < 100 ? deadline - now : 100);
        const DWORD waited =
            MsgWaitForMultipleObjects(1, &started.hProcess, FALSE, slice, QS_ALLINPUT);
        // Only a signaled process sets ended and an exit code; a timeout, a failed wait or a stop
        // by keepWaiting returns the run as it was constructed.
        if (waited == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.Get(), &code);
            run.ended = true;
            run.exitCode = code;
            break;
        }
        if (waited == WAIT_FAILED) break;
        PumpWindowEvents();
        if (keepWaiting && !keepWaiting()) break;
    }
    return run;
}

} // namespace

ProcessRun Win32ProcessRunner::RunAndWait(const ProgramCommand& command, uint32_t timeoutMs) {
    return RunAndWaitUntil(command, GetTickCount64() + timeoutMs, {});
}

ProcessRun Win32ProcessRunner::RunAndWaitWhile(const ProgramCommand& command,
                                               const std::function<bool()>& keepWaiting) {
    return RunAndWaitUntil(command, ~0ULL, keepWaiting);
}

} // namespace qvl::win32
