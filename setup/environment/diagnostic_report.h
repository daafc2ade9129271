#pragma once
// What diagnostic mode reports about the machine: the screen, the processor,
// the disk and memory, the components found and the support files in place.
// Measured here, with the same detection the requirement checks use; the log
// header only writes it out.

#include <cstdint>
#include <optional>
#include <string>

#include "setup/environment/platform_info.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/file_system.h"
#include "setup/platform/registry.h"
#include "setup/platform/system_facts.h"

namespace qvl {

// Texts as the checks give them.
struct DiagnosticReport {
    int screenWidth = 0, screenHeight = 0;
    int colorDepth = 0;                  // 0 or below: unknown
    std::optional<std::string> cpuSpeed; // none: no processor speed could be read
    char driveLetter = 'C';
    std::string diskTotal, diskFree;     // empty when the drive could not be measured
    std::string memoryTotal, memoryFree; // empty when Windows could not tell
    std::string dotNetVersion;           // "" not installed, "1.8"/"1.9" the 2.0 betas
    std::string ieVersion;               // "" not installed
    std::string flashVersion;            // "", "-1" plugin only, "-2" unknown
    std::string windowsInstallerVersion; // "", "-1" unknown but present
    struct FileFact {
        bool exists = false;
        uint64_t size = 0; // 0 when it cannot be read
    };
    FileFact gif89InSystem, psapiInSystem, psapiInSource;
};

struct DiagnosticServices {
    SystemFacts& facts;
    Registry& registry;
    FileSystem& files;
    FileSizes& sizes;
};

struct DiagnosticInputs {
    const PlatformInfo& platform;
    bool installAs64Bit = false;
    uint32_t installViewFlag = 0; // the registry view of the installation
    std::string systemFolder, sourceFolder;
    // The proposed installation folder: its drive is the one measured.
    std::string proposedFolder;
    // As the requirement checks of start-up recorded it.
    std::string windowsInstallerVersion;
};

DiagnosticReport MeasureDiagnosticReport(DiagnosticServices& services,
                                         const DiagnosticInputs& inputs);

} // namespace qvl
