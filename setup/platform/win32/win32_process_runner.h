#pragma once
// Starting programs with CreateProcess and waiting with window events running.

#include "setup/platform/process_runner.h"

namespace qvl::win32 {

class Win32ProcessRunner final : public ProcessRunner {
  public:
    ProcessRun RunAndWait(const ProgramCommand& command, uint32_t timeoutMs) override;
    ProcessRun RunAndWaitWhile(const ProgramCommand& command,
                               const std::function<bool()>& keepWaiting) override;
};

} // namespace qvl::win32
