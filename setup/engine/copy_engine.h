#pragma once
// CopyInstallItems: places the product's files. For each install item it
// decides (copy_decisions.h) and then carries the decision out, logging every
// step and journalling every change the moment it succeeds.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/component_host.h"
#include "setup/platform/file_version.h"
#include "setup/platform/restart_replacement.h"

namespace qvl {

// The system services the copy engine needs beyond those of the context.
struct CopyEngineServices {
    FileVersionReader& versions;
    ComponentHost& components;
    RestartReplacement& restart;
};

class CopyEngine final : public CopyStage {
  public:
    explicit CopyEngine(CopyEngineServices services) : services_(services) {}

    // Sets context.flags.restartRequested (after rolling back) when targets
    // already exist in the installation folder; fails with message 37 when a
    // strict item fails.
    StageResult CopyInstallItems(InstallContext& context) override;

  private:
    CopyEngineServices services_;
};

} // namespace qvl
