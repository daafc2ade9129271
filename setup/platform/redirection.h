#pragma once
// The two switches of 64-bit file-system redirection. The state saved by the
// last switch-off is one slot for the whole process: switch it back on before
// switching it off again.

#include "setup/platform/win_errors.h"

namespace qvl {

class FsRedirection {
  public:
    virtual ~FsRedirection() = default;

    // Success when redirection is now off (Wow64DisableWow64FsRedirection);
    // ERROR_CALL_NOT_IMPLEMENTED where the system lacks the call.
    virtual WinError DisableFsRedirection() = 0;
    // Success when the state saved by the last switch-off is back.
    virtual WinError RevertFsRedirection() = 0;
};

} // namespace qvl
