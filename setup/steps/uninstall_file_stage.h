#pragma once
// The uninstall definition file as two stages of the install pipeline: its
// path once the files are copied, and its text once the links, registry and
// Add/Remove Programs steps have added their lines.

#include "setup/engine/pipeline_steps.h"

namespace qvl {

class UninstallFileStage final : public UninstallFileStep {
  public:
    StageResult GetUninstallFilePath(InstallContext& context) override;
    StageResult WriteUninstallFile(InstallContext& context) override;
};

} // namespace qvl
