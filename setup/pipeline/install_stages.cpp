/*
 * Builds each install stage from the services it needs and gathers them in steps_. Members are
 * initialised in declaration order, so steps_, declared last, is built only after every stage it
 * is given. runPrograms_ is passed twice. associations_, patch_ and uninstallFile_ are built
 * without arguments.
 */
#include "setup/pipeline/install_stages.h"

namespace qvl {

InstallStages::InstallStages(const InstallStageServices& services, const LinkCheckBoxes& boxes)
    : copy_(services.copy),
      runningProcesses_(services.lifecycle.processes, services.lifecycle.waiting),
      restorePoint_(services.lifecycle.restore),
      upgrade_({services.lifecycle.runner, services.lifecycle.waiting, services.shellFolders}),
      links_(services.shellFolders, services.shellLinks, boxes), registry_(services.fileReader),
      arpEntry_(services.fileSizes, services.calendar),
      runPrograms_(
          {services.lifecycle.runner, services.lifecycle.starter, services.lifecycle.manifests}),
      seal_(services.fileReader), steps_{copy_,         associations_, runningProcesses_,
                                         restorePoint_, upgrade_,      patch_,
                                         links_,        registry_,     uninstallFile_,
                                         arpEntry_,     runPrograms_,  runPrograms_,
                                         seal_} {}

} // namespace qvl
