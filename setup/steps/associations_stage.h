#pragma once
// The file type associations as a stage of the install pipeline.

#include "setup/engine/pipeline_steps.h"

namespace qvl {

class AssociationStage final : public AssociationStep {
  public:
    StageResult AddAssociationStatements(InstallContext& context) override;
};

} // namespace qvl
