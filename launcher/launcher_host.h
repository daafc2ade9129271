#pragma once
// What the launcher needs beyond the setup program's system services: its own file, setup
// started and waited for, and a message for the user. The Win32 implementation is in win32/.

#include "packed/byte_source.h"
#include "setup/platform/file_system.h"
#include "setup/platform/output_file.h"
#include "setup/platform/private_folder.h"
#include "setup/platform/program_starter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qvl::launcher {

struct SetupStart {
    std::string program;   // full path
    std::string arguments; // as the program is to see them
    std::string folder;    // its current folder: its own, where it looks for its definition
    bool elevated = true;  // as its manifest asks; else with the caller's rights as they are
};

class LauncherHost {
  public:
    virtual ~LauncherHost() = default;

    // This program's own file, and its bytes; null when it cannot be opened.
    virtual std::string OwnPath() = 0;
    virtual std::unique_ptr<packed::ByteSource> OpenOwnFile() = 0;
    // Starts setup and waits for it to end: its exit code, none when it could not be started
    // (the user declined to confirm, for one).
    virtual std::optional<std::uint32_t> RunSetup(const SetupStart& start) = 0;
    // Message N of the user's language, in a message box.
    virtual void ShowMessage(int number) = 0;
};

struct LauncherServices {
    LauncherHost& host;
    FileSystem& files;
    OutputFiles& outputs;
    PrivateFolders& privateFolders;
    ProgramStarter& starter; // with this process's rights: never elevated
};

} // namespace qvl::launcher
