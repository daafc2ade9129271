#pragma once
// The launcher's own file, setup started through the shell, and its messages, on Windows.

#include "launcher/launcher_host.h"

namespace qvl::launcher::win32 {

class Win32LauncherHost final : public LauncherHost {
  public:
    std::string OwnPath() override;
    std::unique_ptr<packed::ByteSource> OpenOwnFile() override;
    std::optional<std::uint32_t> RunSetup(const SetupStart& start) override;
    void ShowMessage(int number) override;
};

} // namespace qvl::launcher::win32
