#include "setup/ui/component_download.h"

namespace qvl {

ComponentDownloadEnd DownloadAndInstall(const ComponentDownload& with,
                                        const MissingRequirementInput& input,
                                        const MessageText& message) {
    // Only the .NET Framework has a downloader; nothing else gets this far.
    if (!IsDotNetRequirement(input.requirementProgram)) return {};
    const ProcessRun run = with.runner.RunAndWaitWhile(DownloaderCommand(input),
                                                       [&with] { return !with.windowClosed(); });
    if (run.startError != winerr::kSuccess) {
        return {false, input.english ? "Error: Could not run the downloader.  You must manually "
                                       "download and install this component."
                                     : message(80)};
    }
    if (!run.ended) return {}; // closed by the user: the downloader goes on by itself
    if (with.requirementMet()) return {true, message(79)};
    return {false, message(80)};
}

} // namespace qvl
