#include "launcher/launcher_run.h"

#include "launcher/elevation_choice.h"
#include "launcher/folder_tree.h"
#include "launcher/launcher_arguments.h"
#include "launcher/package_contents.h"
#include "launcher/return_commands.h"
#include "packed/packed_reader.h"
#include "setup/base/file_helpers.h"
#include "setup/base/report.h"
#include "setup/base/return_files.h"
#include "setup/definition/definition_file.h"
#include "setup/steps/finishing.h"

#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvl::launcher {

namespace {

// The package cannot be installed: said as setup says it when its own files are damaged or
// missing, in a window or, under /QUIET, as the return line.
std::uint32_t RefusePackage(const LauncherServices& s, bool quiet, const std::string& temp) {
    if (!quiet) {
        s.host.ShowMessage(kMessageFilesNotAccessible);
    } else if (!temp.empty()) {
        s.files.WriteText(temp + "\\" + kReturnErrorFile,
                          ReturnErrorText(kFilesNotAccessibleReturnText));
    }
    return kNotInstalledExitCode;
}

// A file to write out, read into memory; its SHA-256 is checked on the way, and a file cut
// short is a failure too.
std::optional<std::string> ReadOut(const packed::ByteSource& package, const packed::Entry& entry) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entry.size));
    const packed::ReadError error =
        packed::StreamEntry(package, entry, [&](const std::uint8_t* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
            return true;
        });
    if (error != packed::ReadError::kNone) return std::nullopt;
    return bytes;
}

bool WriteOut(const LauncherServices& s, const std::string& path, const std::string& bytes) {
    OpenOutputResult opened = s.outputs.OpenOutput(path, OutputMode::Create);
    if (opened.error != winerr::kSuccess) return false;
    const WinError written = opened.file->Write(bytes);
    const WinError closed = opened.file->Close();
    return written == winerr::kSuccess && closed == winerr::kSuccess;
}

struct ReadOutFile {
    const char* name;
    std::string bytes;
};

// Every file to write out, read and checked; none when one of them is damaged.
std::optional<std::vector<ReadOutFile>> ReadOutAll(const packed::ByteSource& package,
                                                   const packed::Index& index) {
    const std::optional<std::vector<FileToExtract>> files = FilesToExtract(index);
    if (!files) return std::nullopt;
    std::vector<ReadOutFile> read;
    for (const FileToExtract& file : *files) {
        std::optional<std::string> bytes = ReadOut(package, *file.entry);
        if (!bytes) return std::nullopt;
        read.push_back({file.name, std::move(*bytes)});
    }
    return read;
}

// Each line of the return file, opened with this process's rights; the file goes first, so
// that nothing opens twice.
void OpenReturnFile(const LauncherServices& s, const std::string& path) {
    const TextFileResult text = s.files.ReadText(path);
    if (text.error != winerr::kSuccess) return;
    s.files.Delete(path);
    for (const std::string& command : ReturnCommands(text.text)) {
        const Opening opening = OpeningOf(command);
        if (opening.kind == Opening::Kind::Program)
            s.starter.StartProgram(opening.program);
        else if (opening.kind == Opening::Kind::Document)
            s.starter.OpenDocument(opening.document, opening.folder);
    }
}

struct Run {
    const LauncherServices& s;
    const std::string& callerArguments;
    bool quiet = false;
    std::string temp; // without its trailing backslash

    std::uint32_t FromFolder(const std::vector<ReadOutFile>& files,
                             const std::string& folder) const {
        const std::string* definition = nullptr; // as written out
        for (const ReadOutFile& file : files) {
            if (!WriteOut(s, folder + "\\" + file.name, file.bytes))
                return RefusePackage(s, quiet, temp);
            if (std::string_view(file.name) == kDefinitionFileName) definition = &file.bytes;
        }

        const std::string returnFiles[] = {temp + "\\" + kLauncherReturnFile,
                                           temp + "\\" + kUpdaterReturnFile};
        // Left by an earlier run, they would open its programs again.
        if (!temp.empty())
            for (const std::string& path : returnFiles)
                s.files.Delete(path);

        SetupStart start;
        start.program = folder + "\\" + kSetupProgramName;
        start.folder = folder;
        start.arguments = SetupArguments(callerArguments, s.host.OwnPath());
        start.elevated = definition == nullptr || SetupNeedsElevation(*definition);
        const std::optional<std::uint32_t> exitCode = s.host.RunSetup(start);
        if (!exitCode) return kNotInstalledExitCode;

        if (!temp.empty())
            for (const std::string& path : returnFiles)
                OpenReturnFile(s, path);
        return *exitCode;
    }
};

} // namespace

std::uint32_t RunLauncher(const LauncherServices& s, const std::string& callerArguments) {
    Run run{s, callerArguments, IsQuietRun(callerArguments), GetTempFolderPath(s.files)};
    if (!run.temp.empty()) run.temp.pop_back(); // its trailing backslash

    // The whole package is checked before anything is written. The few files written out
    // (setup and its definition) are read into memory meanwhile, on this thread.
    const std::unique_ptr<packed::ByteSource> package = s.host.OpenOwnFile();
    if (!package) return RefusePackage(s, run.quiet, run.temp);
    const std::optional<packed::Index> index = packed::ReadIndex(*package);
    if (!index) return RefusePackage(s, run.quiet, run.temp);
    std::future<packed::ReadError> wholeCheck =
        std::async(std::launch::async, [&] { return packed::CheckStoredBytes(*package, *index); });
    const std::optional<std::vector<ReadOutFile>> files = ReadOutAll(*package, *index);
    const bool whole = wholeCheck.get() == packed::ReadError::kNone;
    if (!whole || !files || run.temp.empty()) return RefusePackage(s, run.quiet, run.temp);

    const PrivateFolderResult folder = s.privateFolders.CreatePrivateFolder(run.temp);
    if (folder.error != winerr::kSuccess) return RefusePackage(s, run.quiet, run.temp);
    const std::uint32_t exitCode = run.FromFolder(*files, folder.path);
    RemoveFolderTree(s.files, folder.path);
    return exitCode;
}

} // namespace qvl::launcher
