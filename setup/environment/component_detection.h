#pragma once
// Which versions of the .NET Framework, Internet Explorer, the Flash player
// and Windows Installer this machine has.

#include <string>
#include <vector>

#include "setup/environment/platform_info.h"
#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"
#include "setup/platform/system_facts.h"

namespace qvl {

struct DotNetDetection {
    std::string highest;            // the last version found in search order; empty for none
    std::vector<std::string> found; // every version found, in search order, at most 99
    bool exactMatch = false;        // the wanted version is in the list
};

// On 64-bit Windows both registry views are searched (only the 64-bit one for
// a 64-bit product); elsewhere the normal view.
DotNetDetection DetectDotNet(Registry& registry, const PlatformInfo& platform, bool installAs64Bit,
                             const std::string& wanted);

// "6.0" from "6.0.2900.2180"; older versions from "IVer"; empty for none.
// viewFlag: the registry view of the installation.
std::string DetectInternetExplorer(Registry& registry, uint32_t viewFlag);

// The player's major version; "-1" registered but no file, "-2" a file
// without a readable version; empty when absent.
std::string DetectFlash(FileSystem& files, Registry& registry, SystemFacts& facts,
                        const std::string& systemFolder);

// "major.minor" of msi.dll in the system folder; "-1" without a readable
// version; empty when absent.
std::string DetectWindowsInstaller(SystemFacts& facts, const std::string& systemFolder);

// The C run-time library this program runs on (msvcrt.dll): the four-part file version of the
// system folder's copy, else of the copy beside the program; "-1" when neither has one.
inline constexpr const char* kRuntimeLibraryFile = "msvcrt.dll";
std::string DetectRuntimeLibraryVersion(SystemFacts& facts, const std::string& systemFolder,
                                        const std::string& ownFolder);

} // namespace qvl
