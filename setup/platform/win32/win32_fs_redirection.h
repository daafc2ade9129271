#pragma once
// The 64-bit file-system redirection switches.

#include "setup/platform/redirection.h"

namespace qvl::win32 {

// A 64-bit build is never redirected, so its switches succeed without
// touching anything; the 32-bit build calls the WOW64 functions where the
// system has them. Both builds then take the same decisions on 64-bit Windows.
class Win32FsRedirection final : public FsRedirection {
  public:
    WinError DisableFsRedirection() override;
    WinError RevertFsRedirection() override;

  private:
    void* cookie_ = nullptr; // the state saved by the last switch-off
};

} // namespace qvl::win32
