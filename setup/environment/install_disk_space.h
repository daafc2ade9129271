#pragma once
// The disk requirement (HD), checked when the user confirms the folder.

#include <string>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/environment/requirement_checks.h"
#include "setup/platform/system_facts.h"

namespace qvl {

struct InstallDiskSpaceResult {
    bool failed = false;     // the user must choose another drive
    bool endProgram = false; // silent runs end on a failure
    std::optional<Report> report;
    std::string freeSpaceText; // for the log: "12.5G"; empty when unknown
};

// programPath: the chosen folder; its first character is the drive.
InstallDiskSpaceResult CheckInstallDiskSpace(const std::string& hd, const std::string& programPath,
                                             SystemFacts& facts, SilentLevel silentLevel,
                                             bool english, const MessageLookup& message);

} // namespace qvl
