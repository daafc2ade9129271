#pragma once
// The two switches of 64-bit file-system redirection. The state saved by the
// last switch-off is one slot for the whole process: switch it back on before
// switching it off again.

namespace qvl {

class FsRedirection {
  public:
    virtual ~FsRedirection() = default;

    // True when redirection is now off (Wow64DisableWow64FsRedirection).
    virtual bool DisableFsRedirection() = 0;
    // True when the state saved by the last switch-off is back.
    virtual bool RevertFsRedirection() = 0;
};

} // namespace qvl
