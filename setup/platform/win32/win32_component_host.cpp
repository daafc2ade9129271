/*
 * Runs a component's exported entry point on a worker thread under a time limit, and runs a
 * program as a child process until it exits; both paths go through ViewedPath first.
 */
#include "setup/platform/win32/win32_component_host.h"

#include "setup/platform/win32/system_library.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

namespace qvl::win32 {

namespace {

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

DWORD WINAPI RunEntryPoint(void* parameter) {
    // The entry pointer travels as the thread's parameter, and its HRESULT becomes the thread's
    // exit code.
    auto entry = reinterpret_cast<EntryPoint>(parameter);
    return static_cast<DWORD>(entry());
}

} // namespace

WinError Win32ComponentHost::CallEntryPoint(const std::string& modulePath,
                                            const std::string& entryPoint, uint32_t timeoutMs) {
    // The module's own imports are looked for in its folder and the system folder; ModuleHandle
    // frees the module on every return but the timeout.
    ModuleHandle module(LoadLibraryWithItsFolder(ViewedPath(modulePath)));
    if (!module.Get()) return LastErrorOr(ERROR_MOD_NOT_FOUND);
    auto entry = reinterpret_cast<EntryPoint>(
        reinterpret_cast<void*>(GetProcAddress(module.Get(), entryPoint.c_str())));
    if (!entry) return LastErrorOr(ERROR_PROC_NOT_FOUND);
    KernelHandle thread(
        CreateThread(nullptr, 0, RunEntryPoint, reinterpret_cast<void*>(entry), 0, nullptr));
    if (!thread.Valid()) return LastErrorOr(ERROR_NOT_ENOUGH_MEMORY);
    // Any wait result other than the thread ending, a wait failure included, returns WAIT_TIMEOUT.
    if (WaitForSingleObject(thread.Get(), timeoutMs) != WAIT_OBJECT_0) {
        // A call that hangs counts as failed; it may still finish later, so
        // its code stays loaded.
        static_cast<void>(module.Release());
        return WAIT_TIMEOUT;
    }
    return ERROR_SUCCESS;
}

WinError Win32ComponentHost::RunAndWait(const std::string& program, const std::string& arguments) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program path is quoted as the first token so that a path with spaces stays one argument,
    // e.g. "C:\Program Files\x.exe" /s.
    std::string commandLine = "\"" + program + "\" " + arguments;
    if (!CreateProcessA(ViewedPath(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return LastErrorOr(ERROR_FILE_NOT_FOUND);
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    return ERROR_SUCCESS;
}

} // namespace qvl::win32
