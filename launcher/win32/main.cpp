// launcher.exe: the program a publisher ships, with the whole package appended to it.

#include <windows.h>

#include "launcher/launcher_arguments.h"
#include "launcher/launcher_run.h"
#include "launcher/win32/win32_launcher_host.h"
#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_lifecycle_services.h"

// Builds the Windows implementation of each service the launcher uses. Each lives on this frame
// until the run ends and is handed over by reference.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qvl::launcher::win32::Win32LauncherHost host;
    qvl::win32::Win32FileSystem files;
    qvl::win32::Win32OutputFiles outputs;
    qvl::win32::Win32PrivateFolders privateFolders;
    qvl::win32::Win32ProgramStarter starter;
    const qvl::launcher::LauncherServices services{host, files, outputs, privateFolders, starter};
    // Setup's exit code, or 1603, becomes the process's exit code. GetCommandLineA returns the
    // whole line with the program name, which CallerArguments strips.
    return static_cast<int>(
        qvl::launcher::RunLauncher(services, qvl::launcher::CallerArguments(GetCommandLineA())));
}
