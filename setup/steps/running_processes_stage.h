#pragma once
// Before an upgrade or a patch copies a file: programs running from the places it overwrites
// are found and, when the user agrees (always at the silent levels), ended.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/running_processes.h"
#include "setup/platform/waiting.h"

namespace qvl {

inline constexpr const char* kProcessesNotEndedText =
    "One or more of the processes that needed to be closed for install to be successful, "
    "couldn't be ended. It is recommended that you manually close all of your "
    "non-Setup-related open programs before clicking OK.";
inline constexpr const char* kProcessesNotEndedReturnText =
    "One or more of your open processes needed to be closed for install to be successful, but "
    "couldn't be automatically ended.";
inline constexpr const char* kUpgradeBlockedText =
    "Because of the nature of this upgrade, since you chose not to end the interferring "
    "processes, the upgrade cannot continue.  You should manually close all open programs and "
    "then try again.";

class RunningProcessStage final : public RunningProcessStep {
  public:
    RunningProcessStage(RunningProcesses& processes, Waiting& waiting)
        : processes_(processes), waiting_(waiting) {}

    StageResult CheckRunningProcesses(InstallContext& context) override;

  private:
    RunningProcesses& processes_;
    Waiting& waiting_;
};

} // namespace qvl
