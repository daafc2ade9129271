#pragma once
// Running a component's self-registration: its entry point in this process,
// or a registration program the system provides.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <string>

namespace qvl {

class ComponentHost {
  public:
    virtual ~ComponentHost() = default;

    // Loads the module, finds entryPoint ("DllRegisterServer") and runs it on
    // a new thread, waiting up to timeoutMs. 0 when it returned in time; the
    // load error, ERROR_PROC_NOT_FOUND, or WAIT_TIMEOUT (the module then
    // stays loaded) otherwise. What the entry point answered does not count.
    virtual WinError CallEntryPoint(const std::string& modulePath, const std::string& entryPoint,
                                    uint32_t timeoutMs) = 0;
    // Starts program (a full path) with arguments and waits for it to end. 0
    // when it could be started.
    virtual WinError RunAndWait(const std::string& program, const std::string& arguments) = 0;
    // The bitness of this process: components of the same bitness can be
    // loaded here, the others need the system's registration program.
    virtual bool ProcessIs64Bit() const = 0;
};

} // namespace qvl
