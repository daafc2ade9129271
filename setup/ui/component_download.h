#pragma once
// What "Download && Install" does: runs the downloader while the window waits, and says how
// that ended: the component is there now and the installation goes on, or the program ends,
// after a notice unless the user closed the window meanwhile.

#include "setup/platform/process_runner.h"
#include "setup/ui/missing_requirement.h"

#include <functional>
#include <string>

namespace qvl {

struct ComponentDownloadEnd {
    bool goOn = false;  // the requirement is met now
    std::string notice; // shown before the window closes; empty: none
};

struct ComponentDownload {
    ProcessRunner& runner;
    // True once the user has closed the window: the program ends without waiting further.
    std::function<bool()> windowClosed;
    // The requirement checked again, as at start-up.
    std::function<bool()> requirementMet;
};

ComponentDownloadEnd DownloadAndInstall(const ComponentDownload& with,
                                        const MissingRequirementInput& input,
                                        const MessageText& message);

} // namespace qvl
