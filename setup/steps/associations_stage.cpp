/*
 * Runs the association step in the pipeline and logs a note when some associations did not fit;
 * the install continues either way.
 */
#include "setup/steps/associations_stage.h"

#include "setup/engine/install_log.h"
#include "setup/steps/associations.h"

namespace qvl {

StageResult AssociationStage::AddAssociationStatements(InstallContext& context) {
    if (!qvl::AddAssociationStatements(context.items))
        context.log.LogStep(" - Too many registry statements: one or more file type associations "
                            "were left out");
    return StageResult::Continue();
}

} // namespace qvl
