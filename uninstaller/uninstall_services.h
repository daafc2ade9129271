#pragma once
// What the removal needs from the system beyond files and registry: running
// programs, restart-time file operations, component registration and the
// shell. One Win32 implementation; tests record the calls.

#include "setup/platform/program_command.h"
#include "setup/platform/win_errors.h"

#include <optional>
#include <string>

namespace qvl::uninstaller {

class UninstallServices {
  public:
    virtual ~UninstallServices() = default;

    // Starts a program; with wait, returns its exit code once it ended. Without wait, 0 once
    // started. Empty when it could not be started (a program not named by its full path is not).
    virtual std::optional<uint32_t> Run(const ProgramCommand& command, bool wait) = 0;
    // Opens a document with the shell's default action, in folder; true when it opened.
    virtual bool OpenDocument(const std::string& document, const std::string& folder) = 0;
    // Deletes path (a file, or an empty folder) at the next restart.
    virtual WinError DeleteAtRestart(const std::string& path) = 0;
    // Moves source over target at the next restart.
    virtual WinError ReplaceAtRestart(const std::string& source, const std::string& target) = 0;
    // Registers a component with the registration program of its bitness.
    virtual bool RegisterComponent(const std::string& path, bool is64Bit) = 0;
    // Tells the shell that file associations and icons changed.
    virtual void RefreshShell() = 0;
};

// Facts of the machine the removal runs on.
struct UninstallMachine {
    std::string systemFolder;       // where 32-bit system files live (SysWOW64 on 64-bit Windows)
    std::string systemFolder64;     // the native system folder of 64-bit Windows, else empty
    std::string virtualStoreFolder; // the user's VirtualStore folder, or empty before Vista
};

} // namespace qvl::uninstaller
