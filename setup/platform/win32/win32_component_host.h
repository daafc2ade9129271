#pragma once
// Self-registration over LoadLibrary and a worker thread, and the system's
// registration program over CreateProcess.

#include "setup/platform/component_host.h"

namespace qvl::win32 {

class Win32ComponentHost final : public ComponentHost {
  public:
    WinError CallEntryPoint(const std::string& modulePath, const std::string& entryPoint,
                            uint32_t timeoutMs) override;
    WinError RunAndWait(const std::string& program, const std::string& arguments) override;
    bool ProcessIs64Bit() const override { return sizeof(void*) == 8; }
};

} // namespace qvl::win32
