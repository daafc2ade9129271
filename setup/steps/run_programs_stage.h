#pragma once
// The run-program items near the end of the install, and the requested execution level in the
// manifest of the program OPENPROGRAM names.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_system.h"
#include "setup/platform/process_runner.h"
#include "setup/platform/program_manifests.h"
#include "setup/platform/program_starter.h"

#include <string>

namespace qvl {

// "asInvoker", "highestAvailable" or "requireAdministrator" when the manifest text's
// requestedExecutionLevel element names one; empty text otherwise.
std::string ExecutionLevelIn(const std::string& manifest);

// The level of the program's own manifest file (program + ".manifest"), else of its embedded
// manifest; empty text when neither names one.
std::string GetRequestedExecutionLevel(FileSystem& files, ProgramManifests& manifests,
                                       const std::string& program);

struct RunProgramServices {
    ProcessRunner& runner;
    ProgramStarter& starter;
    ProgramManifests& manifests;
};

class RunProgramStage final : public RunProgramStep, public ExecutionLevelStep {
  public:
    explicit RunProgramStage(const RunProgramServices& services) : services_(services) {}

    // Every item is started in turn; one that cannot be started is logged and the next runs.
    StageResult RunPrograms(InstallContext& context) override;
    std::optional<std::string> ReadExecutionLevel(InstallContext& context) override;

  private:
    RunProgramServices services_;
};

} // namespace qvl
