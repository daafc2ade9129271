/*
 * Starts a program by its full path after checking that the path is full, and returns either the
 * error or the new process's handles.
 */
#include "setup/platform/win32/win32_start_process.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

namespace qvl::win32 {

StartedProcess StartProcess(const ProgramCommand& command, WORD show, const char* folder) {
    StartedProcess started;
    if (!IsFullPath(command.program)) {
        started.error = ERROR_BAD_PATHNAME;
        return started;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    std::string line = CommandLineText(command);
    const DWORD flags = show == SW_HIDE ? CREATE_NO_WINDOW : 0;
    // The line buffer is passed writable because CreateProcessA may change it; no handles are
    // inherited.
    if (!CreateProcessA(ViewedPath(command.program).c_str(), line.data(), nullptr, nullptr, FALSE,
                        flags, nullptr, folder, &startup, &started.handles))
        started.error = LastErrorOr(ERROR_FILE_NOT_FOUND);
    return started;
}

} // namespace qvl::win32
