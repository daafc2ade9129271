#pragma once
// The installation log as the steps' log.

#include "setup/engine/install_log.h"
#include "setup/steps/step_log.h"

namespace qvl {

class InstallStepLog final : public StepLog {
  public:
    explicit InstallStepLog(InstallLog& log) : log_(log) {}
    void LogStep(std::string_view text) override { log_.LogStep(text); }
    void WriteLogLine(std::string_view text) override { log_.WriteLine(text); }

  private:
    InstallLog& log_;
};

} // namespace qvl
