#include "setup/app/machine_facts.h"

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
    if (platform.is64BitWindows) machine.systemWow64Folder = state.windowsFolder + "\\SysWOW64";
    machine.runtimeLibraryVersion = "-1"; // this program needs no separate runtime library
    return machine;
}

} // namespace qvl::win32
