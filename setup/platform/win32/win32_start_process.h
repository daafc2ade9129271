#pragma once
// The one way this program starts another: CreateProcess with the program's full path as
// the module to run, so that the system neither splits the line nor searches for it.

#include <windows.h>

#include "setup/platform/program_command.h"

namespace qvl::win32 {

struct StartedProcess {
    DWORD error = ERROR_SUCCESS; // not started when set
    PROCESS_INFORMATION handles{};
};

// Starts the program in a window shown as `show` (SW_HIDE also passes CREATE_NO_WINDOW).
// The caller owns the handles of a started process.
StartedProcess StartProcess(const ProgramCommand& command, WORD show, const char* folder = nullptr);

} // namespace qvl::win32
