#pragma once
// The header that opens every installation log: the run, the product and the
// machine; in diagnostic mode a report of the machine's measurements follows
// instead of the installation's first line.

#include "setup/engine/install_context.h"
#include "setup/environment/diagnostic_report.h"

#include <string>

namespace qvl {

class InstallLog;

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
