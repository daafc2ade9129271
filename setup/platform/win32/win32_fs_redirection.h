#pragma once
// The 64-bit file-system redirection switches.

#include "setup/platform/redirection.h"

namespace qvl::win32 {

// The 32-bit build calls the WOW64 functions where the system has them. A
// 64-bit build is never redirected by the system: its switches turn the
// redirection of its view of a 32-bit program (win32_wow64_view.h) off and
// on, and always succeed, so that both builds reach the same folders.
class Win32FsRedirection final : public FsRedirection {
  public:
    WinError DisableFsRedirection() override;
    WinError RevertFsRedirection() override;

  private:
    void* cookie_ = nullptr; // the state saved by the last switch-off (32-bit build)
};

} // namespace qvl::win32
