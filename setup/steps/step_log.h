#pragma once
// Where the install steps write their log lines. The install log implements it; tests record
// the lines.

#include <string_view>

namespace qvl {

class StepLog {
  public:
    virtual ~StepLog() = default;
    // A line with the date and time in front.
    virtual void LogStep(std::string_view text) = 0;
    // A line as it stands; the empty text writes an empty line.
    virtual void WriteLogLine(std::string_view text) = 0;
};

} // namespace qvl
