/*
 * Starts programs without waiting for them, and opens documents through the shell.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include "setup/platform/win32/system_shell32.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_start_process.h"

namespace qvl::win32 {

bool Win32ProgramStarter::StartProgram(const ProgramCommand& command) {
    const StartedProcess started = StartProcess(command, SW_SHOWNORMAL);
    if (started.error != ERROR_SUCCESS) return false;
    // Wrapping both handles closes them on return; the started program keeps running on its own.
    KernelHandle thread(started.handles.hThread);
    KernelHandle process(started.handles.hProcess);
    return true;
}

bool Win32ProgramStarter::OpenDocument(const std::string& document, const std::string& folder) {
    // An empty folder passes null, which leaves the working folder to the shell.
    const HINSTANCE result =
        shell32::ShellExecuteA(nullptr, nullptr, document.c_str(), nullptr,
                               folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; smaller values are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace qvl::win32
