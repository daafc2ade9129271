#pragma once
// The links steps as stages of the install pipeline.

#include "setup/engine/pipeline_steps.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/shell_links.h"
#include "setup/steps/links_location.h"

namespace qvl {

class LinkStage final : public LinkStep {
  public:
    // boxes: the window's link check boxes as the user leaves them before installing.
    LinkStage(ShellFolders& shell, ShellLinks& links, const LinkCheckBoxes& boxes)
        : shell_(shell), links_(links), boxes_(boxes) {}

    StageResult AddPatchUninstallLink(InstallContext& context) override;
    // Shows its notice through the observer and always lets the install go on.
    StageResult CreateLinks(InstallContext& context) override;

  private:
    ShellFolders& shell_;
    ShellLinks& links_;
    const LinkCheckBoxes& boxes_;
};

} // namespace qvl
