/*
 * Builds each stage module from the services and fills the step table in PipelineSteps' field
 * order. pending_ takes the running-process, restore-point, upgrade, patch, execution-level and
 * run-program slots.
 */
#include "setup/engine/pipeline/install_stages.h"

namespace qvl {

InstallStages::InstallStages(const InstallStageServices& services, const LinkCheckBoxes& boxes)
    : copy_(services.copy),
      links_(services.shellFolders, services.shellLinks, boxes),
      registry_(services.fileReader),
      arpEntry_(services.fileSizes, services.calendar),
      seal_(services.fileReader),
      steps_{copy_,      associations_, pending_, pending_, pending_, pending_, links_, registry_,
             uninstallFile_, arpEntry_, pending_, pending_, seal_} {}

} // namespace qvl
