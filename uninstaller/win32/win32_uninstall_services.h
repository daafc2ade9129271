#pragma once
// The removal's system services over Win32: processes, restart-time file
// operations, component registration and the shell.

#include "uninstaller/uninstall_services.h"

#include <functional>

namespace qvl::uninstaller::win32 {

class Win32UninstallServices final : public UninstallServices {
  public:
    // pump runs while a started program is waited for, so windows repaint.
    explicit Win32UninstallServices(const UninstallMachine& machine,
                                    std::function<void()> pump = {})
        : machine_(machine), pump_(std::move(pump)) {}

    std::optional<uint32_t> Run(const ProgramCommand& command, bool wait) override;
    bool OpenDocument(const std::string& document, const std::string& folder) override;
    WinError DeleteAtRestart(const std::string& path) override;
    WinError ReplaceAtRestart(const std::string& source, const std::string& target) override;
    bool RegisterComponent(const std::string& path, bool is64Bit) override;
    void RefreshShell() override;

  private:
    const UninstallMachine& machine_;
    std::function<void()> pump_;
};

// The system folders and the VirtualStore folder of this machine.
UninstallMachine ReadMachine();

} // namespace qvl::uninstaller::win32
