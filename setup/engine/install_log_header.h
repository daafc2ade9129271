#pragma once
// The header that opens every installation log: the run, the product and the
// machine; in diagnostic mode a report of the machine's measurements follows
// instead of the installation's first line.

#include "setup/engine/install_context.h"

#include <optional>
#include <string>

namespace qvl {

class InstallLog;

// The measurements of diagnostic mode, already read; texts as the checks
// give them.
struct DiagnosticReport {
    int screenWidth = 0, screenHeight = 0;
    int colorDepth = 0;                  // 0 or below: unknown
    std::optional<std::string> cpuSpeed; // none: no processor speed could be read
    char driveLetter = 'C';
    std::string diskTotal, diskFree;
    std::string memoryTotal, memoryFree;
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

// Diagnostic mode: the whole argument text is "/DIAG" (any case).
bool IsDiagnosticMode(const std::string& commandArgs);

// The "OS Version: " line.
std::string OsVersionLine(const MachineFacts& machine);

// What the header reports about the run.
struct LogHeaderFacts {
    const SetupSettings& settings;
    const RunState& run;
    const InstallMembers& install; // ProgramPath, progpath
    const MachineFacts& machine;
    std::string foundProgramName; // the previous version of an upgrade or patch
    std::string previousFolder;
    std::string uninstallerName; // empty without uninstall support
};

// WriteLogHeader. With report set (diagnostic mode) the report ends the
// header; otherwise the installation's first timed line does.
void WriteLogHeader(InstallLog& log, const LogHeaderFacts& facts, const DiagnosticReport* report);

} // namespace qvl
