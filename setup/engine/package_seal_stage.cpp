/*
 * Runs the seal check as an install stage. It reads QVLseal.dat from the run's source folder and
 * goes on without a check when neither the file nor its folder is found. Otherwise it checks the
 * package through a file-system view of that folder, logging every problem between BEGIN and END
 * lines. A mismatch fails the stage with the files-not-accessible message.
 */
#include "setup/engine/package_seal_stage.h"

#include "setup/engine/install_log.h"
#include "setup/engine/install_observer.h"
#include "setup/engine/package_folder_files.h"
#include "setup/engine/package_seal.h"
#include "setup/platform/file_system.h"

namespace qvl {

namespace {

// The window is given a chance to repaint every this many bytes read.
constexpr uint64_t kPumpEvery = 8u << 20;

} // namespace

StageResult PackageSealStage::CheckPackage(InstallContext& context) {
    const std::string& folder = context.run.sourceFolder;
    const TextFileResult seal = context.services.files.ReadText(folder + "\\" + kSealFileName);
    // Any read error other than these two becomes the single problem "the seal cannot be read".
    if (seal.error == winerr::kFileNotFound || seal.error == winerr::kPathNotFound)
        return StageResult::Continue();
    InstallLog& log = context.log;
    log.LogStep(" - BEGIN Checking the package against its seal (" + std::string(kSealFileName) +
                ")");
    FileSystemPackageFolder package(context.services.files, reader_, folder);
    uint64_t sinceLastPump = 0;
    const SealCheck check =
        seal.error ? SealCheck{{"the seal cannot be read"}}
                   : CheckSeal(seal.text, context.definitionLines, package, [&](uint64_t bytes) {
                         sinceLastPump += bytes;
                         // 8u << 20 is 8,388,608 bytes, so with 1,048,576-byte reads the window is
                         // pumped after every eighth full piece; the counter then restarts at
                         // zero, dropping any excess.
                         if (sinceLastPump < kPumpEvery) return;
                         sinceLastPump = 0;
                         context.TakeProgressStep();
                         context.observer.PumpEvents();
                     });
    for (const std::string& problem : check.problems)
        log.LogStep(" - Package seal: " + problem);
    log.LogStep(check.Passed() ? " - END Checking the package: it matches its seal"
                               : " - END Checking the package: it does not match its seal");
    log.WriteLine("");
    if (check.Passed()) return StageResult::Continue();
    Report notice = Report::Message(kMessageFilesNotAccessible);
    notice.silentReturnText = kFilesNotAccessibleReturnText;
    // Only the first problem goes into the failure text; the log holds them all.
    return StageResult::Failure(0, "The package does not match its seal: " + check.problems.front(),
                                notice);
}

} // namespace qvl
