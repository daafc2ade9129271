// Copies of the setup program (qvlexec.dat) and the update module go into the
// installation folder as ordinary install items.

#include "setup/base/file_helpers.h"
#include "setup/base/report.h"
#include "setup/base/text.h"
#include "setup/engine/install_log.h"
#include "setup/pipeline/pipeline_stage_functions.h"
#include "setup/platform/file_system.h"

#include <optional>
#include <string>

namespace qvl::stages {

namespace {

constexpr uint64_t kSetupCopyMinimumKb = 100;

// The size of an existing file, in whole kilobytes.
std::optional<uint64_t> SizeInKb(FileSystem& files, const std::string& path) {
    if (!PathExists(files, path)) return std::nullopt;
    std::optional<uint64_t> size;
    files.FindFiles(path, [&size](const FindEntry& entry) {
        if (entry.IsFolder()) return true;
        size = entry.size;
        return false;
    });
    if (!size) return std::nullopt;
    return *size / 1024;
}

StageResult ListFull() {
    StageResult result = StageResult::Failure(0, kGenericDefinitionErrorText,
                                              Report::ErrorBox(kGenericDefinitionErrorText));
    return result;
}

} // namespace

StageResult AddSetupCopies(PipelineRun& run) {
    InstallContext& context = run.context;
    FileSystem& files = context.services.files;
    const std::string copyTarget = context.install.programPath + "\\qvlexec.dat";
    // Another product installed into this folder brought its copy: it is that product's to
    // keep and remove, and listing ours would make the existing-file check refuse the install.
    if (PathExists(files, copyTarget)) return StageResult::Continue();
    bool anyReached = false;
    for (const char* name : {"\\Setup.exe", "\\Yorn1.exe", "\\Yorn2.exe", "\\SetupProgram.exe"}) {
        std::string source = context.run.sourceFolder + name;
        std::optional<uint64_t> kb = SizeInKb(files, source);
        if (!kb) continue;
        if (*kb >= kSetupCopyMinimumKb) anyReached = true;
        if (*kb > kSetupCopyMinimumKb && !AppendInstallItem(context, source, copyTarget))
            return ListFull();
    }
    if (!context.run.exeFolder.empty() && !anyReached) {
        std::string source = context.run.exeFolder + "\\Setup.exe";
        std::optional<uint64_t> kb = SizeInKb(files, source);
        if (kb && *kb > kSetupCopyMinimumKb && !AppendInstallItem(context, source, copyTarget))
            return ListFull();
    }
    return StageResult::Continue();
}

StageResult AddUpdateModule(PipelineRun& run) {
    InstallContext& context = run.context;
    std::string module = context.run.tempFolder + "\\QVLIU.exe";
    if (!context.install.downloaderPlaced || !PathExists(context.services.files, module) ||
        text::Contains(text::Upper(context.run.commandArgs), "/PS"))
        return StageResult::Continue();
    context.log.LogStep(
        " - Internet Update Module was detected and has been added to be installed");
    context.log.WriteLine("");
    if (!AppendInstallItem(context, module,
                           context.install.programPath + "\\QVLInternetUpdater.exe"))
        return ListFull();
    return StageResult::Continue();
}

} // namespace qvl::stages
