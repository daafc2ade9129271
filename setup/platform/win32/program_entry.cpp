// The entry point of setup.exe, the uninstaller and qvltool (cmake/DllLoading.cmake names it to
// the linker). It limits the DLL search to the system folder, and a program with windows loads the
// system's copies of the DLLs that windows bring in by name, before it hands over to the C
// runtime's own entry: nothing the runtime's start-up, a static constructor or the program loads
// later can come from the program's folder. A quiet run loads the window DLLs only if a window
// opens after all.

#include <windows.h>

#include "setup/platform/win32/dll_search_policy.h"

extern "C" {

// The C runtime's entries for a program with windows and for a console program.
int WinMainCRTStartup();
int mainCRTStartup();

#if defined(__i386__)
// The system enters a 32-bit program with its stack aligned to 4 bytes only.
#define QVL_PROGRAM_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QVL_PROGRAM_ENTRY
#endif

QVL_PROGRAM_ENTRY int QvlWindowsProgramEntry() {
    const bool limited = qvl::win32::LimitDllSearchToSystemFolder();
    qvl::win32::LoadImplicitSystemLibrariesFirst();
    // A quiet run opens no window and leaves the window DLLs to the first window that opens
    // after all. Where the search still includes the program's folder, they are loaded now.
    if (!limited || !qvl::win32::CommandLineAsksForNoWindows(GetCommandLineW()))
        qvl::win32::LoadWindowSystemLibraries();
    return WinMainCRTStartup();
}

QVL_PROGRAM_ENTRY int QvlConsoleProgramEntry() {
    qvl::win32::LimitDllSearchToSystemFolder();
    return mainCRTStartup();
}

} // extern "C"
