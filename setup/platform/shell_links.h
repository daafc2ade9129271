#pragma once
// Shell links (.lnk files) through the shell's link object. Texts are in the ANSI code page.

#include "setup/platform/win_errors.h"

#include <cstdint>
#include <string>

namespace qvl {

struct ShellLinkFields {
    std::string target;
    std::string workingFolder; // empty: not set
    std::string arguments;     // empty: not set
    std::string iconFile;      // empty: no icon location
    int32_t iconIndex = 0;
    std::string description;
    int32_t showCommand = 5; // SW_SHOWNORMAL; 3 maximised, 7 minimised
    friend bool operator==(const ShellLinkFields&, const ShellLinkFields&) = default;
};

struct LoadedShellLink {
    WinError error = winerr::kSuccess;
    ShellLinkFields fields; // when error is 0
};

class ShellLinks {
  public:
    virtual ~ShellLinks() = default;
    // Sets the fields, resolves the link without a window and saves it at linkPath. COM is
    // made ready on the calling thread the first time it needs it.
    virtual WinError SaveShellLink(const std::string& linkPath, const ShellLinkFields& fields) = 0;
    virtual LoadedShellLink LoadShellLink(const std::string& linkPath) = 0;
};

} // namespace qvl
