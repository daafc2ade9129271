#pragma once
// The registry statements as stages of the install pipeline; the pipeline selects the
// statements' registry view around them.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/file_reader.h"

namespace qvl {

class RegistryStatementStage final : public RegistryStatementStep {
  public:
    explicit RegistryStatementStage(FileReader& files) : files_(files) {}

    StageResult DeleteRegistryValues(InstallContext& context) override;
    StageResult DeleteRegistryKeys(InstallContext& context) override;
    StageResult CreateRegistryKeys(InstallContext& context) override;
    StageResult SetRegistryValues(InstallContext& context) override;

  private:
    FileReader& files_;
};

} // namespace qvl
