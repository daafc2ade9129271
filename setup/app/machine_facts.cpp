/*
 * Fills the log header's machine record. Version and platform numbers are copied from PlatformInfo
 * and cast to uint32_t. The WOW64 system folder is added only on 64-bit Windows. A runtime library
 * version is detected from the system folder and the setup's own folder.
 */
#include "setup/app/machine_facts.h"

#include "setup/app/system_calls.h"
#include "setup/environment/component_detection.h"
#include "setup/platform/win32/win32_shell_folders.h"
#include "setup/platform/win32/win32_system_facts.h"

namespace qvl::win32 {

MachineFacts MachineFactsOf(const PlatformInfo& platform, const RunState& state) {
    MachineFacts machine;
    machine.osMajor = static_cast<uint32_t>(platform.osMajor);
    machine.osMinor = static_cast<uint32_t>(platform.osMinor);
    machine.osBuild = static_cast<uint32_t>(platform.osBuild);
    machine.platformId = static_cast<uint32_t>(platform.platformId);
    machine.servicePackText = platform.servicePackText;
    machine.servicePackMajor = platform.servicePackMajor;
    machine.servicePackMinor = platform.servicePackMinor;
    machine.is64BitWindows = platform.is64BitWindows;
    // As the system names it: the 32-bit and the 64-bit build ask the same call.
    if (platform.is64BitWindows)
        machine.systemWow64Folder = Win32ShellFolders().GetSystemWow64FolderPath();
    Win32SystemFacts facts;
    // Detection looks at state.systemFolder and at the folder holding the running setup
    // executable.
    machine.runtimeLibraryVersion =
        DetectRuntimeLibraryVersion(facts, state.systemFolder, FolderOf(OwnExePath()));
    return machine;
}

} // namespace qvl::win32
