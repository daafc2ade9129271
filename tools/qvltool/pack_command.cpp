// pack: the one file a publisher ships: the launcher with the whole package folder appended.
// The definition must pass the same check as qvltool check first.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

#include "packed/packed_reader.h"
#include "setup/base/text.h"
#include "setup/definition/definition_file.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/disk_item_facts.h"
#include "tools/qvltool/file_byte_source.h"
#include "tools/qvltool/package_packer.h"
#include "tools/qvltool/package_walk.h"

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLauncherName = "launcher.exe";
constexpr const char* kSetupName = "setup.exe";

struct PackArguments {
    fs::path folder;
    fs::path output;
    fs::path launcher; // empty: the one beside qvltool
};

// "--launcher" takes the next argument as its value, and a later one replaces an earlier one. Any
// other word starting with "--", or "--launcher" as the last argument, makes the arguments
// invalid. Exactly two other words must remain: the folder, then the output.
std::optional<PackArguments> ParsePackArguments(std::span<const std::string> args) {
    PackArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--launcher" && i + 1 < args.size()) {
            parsed.launcher = fs::path(args[++i]);
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return std::nullopt;
    parsed.folder = fs::path(positional[0]);
    parsed.output = fs::path(positional[1]);
    return parsed;
}

// The launcher must be a plain Windows program: not missing, not already packed.
std::string LauncherProblem(const FileByteSource& launcher) {
    if (!launcher.IsOpen()) return "cannot be read; build the launcher or give --launcher <path>";
    char magic[2] = {};
    // Windows programs start with the bytes "MZ"; a file shorter than 2 bytes fails the read and
    // is refused the same way.
    if (!launcher.ReadAt(0, magic, sizeof magic) || magic[0] != 'M' || magic[1] != 'Z')
        return "is not a Windows program";
    // A launcher whose package index can already be read has been packed before.
    if (packed::ReadIndex(launcher)) return "already carries a package; give the plain launcher";
    return {};
}

bool HoldsSetupProgram(const PackageWalk& walk) {
    return std::any_of(walk.items.begin(), walk.items.end(), [](const PackageItem& item) {
        // Only items that are files count, with the packed path compared to setup.exe ignoring
        // case.
        return !item.folder && text::CompareIgnoringCase(item.packedPath, kSetupName) == 0;
    });
}

int Refuse(const Streams& streams, const std::string& problem) {
    streams.err << "qvltool pack: " << problem << "; nothing packed\n";
    return kExitFailed;
}

} // namespace

int RunPack(std::span<const std::string> args, const Streams& streams) {
    const auto parsed = ParsePackArguments(args);
    if (!parsed) {
        streams.err << "usage: qvltool pack <package folder> <output.exe> [--launcher <path>]\n";
        return kExitUsage;
    }
    if (!fs::is_directory(parsed->folder))
        return Refuse(streams, Utf8(parsed->folder) + " is not a folder");

    const fs::path definition = parsed->folder / kDefinitionFileName;
    // Runs the full check command on the folder's definition file, printing its report to the same
    // streams; any exit code other than kExitOk stops the packing.
    if (RunCheck(std::vector<std::string>{definition.string()}, streams) != kExitOk)
        return Refuse(streams, Utf8(definition) + " does not pass the check");

    const fs::path launcherPath =
        parsed->launcher.empty() ? OwnProgramFolder() / kLauncherName : parsed->launcher;
    const FileByteSource launcher(launcherPath);
    if (const std::string problem = LauncherProblem(launcher); !problem.empty())
        return Refuse(streams, Utf8(launcherPath) + " " + problem);

    // The output path is handed to the walk along with the folder; a walk error stops before
    // anything is written.
    const PackageWalk walk = WalkPackageFolder(parsed->folder, {parsed->output});
    if (!walk.error.empty()) return Refuse(streams, walk.error);
    if (!HoldsSetupProgram(walk))
        return Refuse(streams, Utf8(parsed->folder) + " has no " + kSetupName +
                                   ", which the launcher starts; copy it into the folder");

    // Packing runs only after the folder, definition, launcher and setup.exe checks have all
    // passed; the summary gives the counts printed below.
    const PackSummary summary = PackToFile(launcher, walk.items, parsed->output);
    if (!summary.error.empty()) return Refuse(streams, summary.error);
    streams.out << Utf8(parsed->output) << ": " << summary.files << " files and " << summary.folders
                << " folders, " << summary.bytes << " bytes packed into " << summary.outputSize
                << " bytes with the launcher\n";
    return kExitOk;
}

} // namespace qvl::tool
