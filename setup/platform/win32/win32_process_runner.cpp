#include "setup/platform/win32/win32_process_runner.h"

#include <windows.h>

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_window_events.h"

namespace qvl::win32 {

ProcessRun Win32ProcessRunner::RunAndWait(const std::string& commandLine, uint32_t timeoutMs) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    std::string mutableLine = commandLine;
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return {LastErrorOr(ERROR_FILE_NOT_FOUND), false, 0};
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
