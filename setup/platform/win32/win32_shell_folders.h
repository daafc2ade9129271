#pragma once
// Special and system folders over the shell and the ANSI Win32 calls.

#include "setup/platform/shell_folders.h"

namespace qvl::win32 {

class Win32ShellFolders final : public ShellFolders {
  public:
    std::string GetSpecialFolderPath(int32_t number, WindowHandle owner) override;
    std::string GetWindowsFolderPath() override;
    std::string GetSystemFolderPath() override;
    std::string GetSystemWow64FolderPath() override;
};

} // namespace qvl::win32
