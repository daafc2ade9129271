#pragma once
// Starting another program and waiting, for a bounded time, for it to end.

#include "setup/platform/program_command.h"
#include "setup/platform/win_errors.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qvl {

struct ProcessRun {
    WinError startError = winerr::kSuccess; // not started when set
    bool ended = false;                     // false: still running when the wait ran out
    uint32_t exitCode = 0;
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Runs the program in a normal window and waits at most timeoutMs, keeping this
    // program's windows responsive meanwhile. A program still running afterwards is left
    // alone. A program that is not named by its full path is not started.
    virtual ProcessRun RunAndWait(const ProgramCommand& command, uint32_t timeoutMs) = 0;
    // The same without a time limit, until the program ends or keepWaiting, asked between
    // window events, answers false: the program is then left running and the result says it
    // has not ended.
    virtual ProcessRun RunAndWaitWhile(const ProgramCommand& command,
                                       const std::function<bool()>& keepWaiting) = 0;
};

} // namespace qvl
