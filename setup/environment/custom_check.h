#pragma once
// The publisher's own check program (RUNCHECKEXE): it vetoes the
// installation by leaving "qvlsetup-ret1.dat" in the temporary folder, its
// first line being the reason.

#include <cstdint>
#include <string>
#include <vector>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/environment/requirement_checks.h"
#include "setup/platform/file_system.h"
#include "setup/platform/process_runner.h"

namespace qvl {

inline constexpr const char* kCustomCheckAnswerFile = "qvlsetup-ret1.dat";
// Long enough for a check that asks the user something; short enough that a
// hung program does not hold the installation for ever.
inline constexpr uint32_t kCustomCheckTimeoutMs = 5 * 60 * 1000;

struct CustomCheckResult {
    Outcome outcome;              // fatal: the veto; a report: the program could not run
    std::vector<std::string> log; // what happened, for the installation log
};

// Runs the check's command (a full path, or completed below setup's folder by the caller) and
// reads its answer.
CustomCheckResult RunCustomCheck(const std::string& command, ProcessRunner& runner,
                                 FileSystem& files, const std::string& tempFolder,
                                 SilentLevel silentLevel, const MessageLookup& message,
                                 uint32_t timeoutMs = kCustomCheckTimeoutMs);

} // namespace qvl
