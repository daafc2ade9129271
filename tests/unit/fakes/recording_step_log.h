#pragma once
// Keeps the lines the steps log; timed lines carry "T" in front, so a test sees which kind
// each line was written as.

#include "setup/steps/step_log.h"

#include <string>
#include <vector>

namespace qvl::fakes {

class RecordingStepLog : public StepLog {
  public:
    void LogStep(std::string_view text) override { lines.push_back("T" + std::string(text)); }
    void WriteLogLine(std::string_view text) override { lines.push_back(std::string(text)); }
    std::vector<std::string> lines;
};

} // namespace qvl::fakes
