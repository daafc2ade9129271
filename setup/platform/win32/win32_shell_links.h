#pragma once
// Shell links through IShellLinkA and IPersistFile.

#include "setup/platform/shell_links.h"

namespace qvl::win32 {

class Win32ShellLinks final : public ShellLinks {
  public:
    WinError SaveShellLink(const std::string& linkPath, const ShellLinkFields& fields) override;
    LoadedShellLink LoadShellLink(const std::string& linkPath) override;
};

} // namespace qvl::win32
