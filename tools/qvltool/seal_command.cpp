// seal: writes QVLseal.dat beside a package's QVLset.dat, the size and SHA-256
// of every file the definition installs from the package and of the
// definition itself; check compares a package against it.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "setup/definition/definition_file.h"
#include "setup/engine/package_seal.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/disk_package_folder.h"
#include "tools/qvltool/seal_check.h"

namespace qvl::tool {

namespace fs = std::filesystem;

// Takes exactly one argument, the package folder. A fatal definition read stops before any file is
// read. Each path from SealedPaths is fingerprinted through DiskPackageFolder, and the first
// missing or unreadable one aborts before the seal file is opened, so any earlier seal stays as it
// was. The byte total is kept only for the final message.
int RunSeal(std::span<const std::string> args, const Streams& streams) {
    if (args.size() != 1) {
        streams.err << "usage: qvltool seal <package folder>\n";
        return kExitUsage;
    }
    const fs::path folder = args[0];
    const fs::path definition = folder / kDefinitionFileName;
    const DefinitionReadResult read = ReadDefinitionFile(definition.string());
    if (read.outcome.fatal) {
        streams.err << definition.string() << ": cannot be read; run qvltool check on it\n";
        return kExitFailed;
    }
    DiskPackageFolder package(folder);
    std::vector<SealLine> seal;
    uint64_t bytes = 0;
    for (const std::string& path : SealedPaths(read.lines, package)) {
        const std::optional<SealLine> line = Fingerprint(package, path);
        if (!line) {
            streams.err << (folder / path).string() << ": missing or unreadable, nothing sealed\n";
            return kExitFailed;
        }
        bytes += line->size;
        seal.push_back(*line);
    }
    const fs::path sealFile = folder / kSealFileName;
    // A truncating open replaces any earlier seal, and the flush result is the only check that the
    // write worked.
    std::ofstream out(sealFile, std::ios::binary | std::ios::trunc);
    out << SealText(seal);
    if (!out.flush()) {
        streams.err << sealFile.string() << ": cannot be written\n";
        return kExitFailed;
    }
    streams.out << sealFile.string() << ": " << seal.size() << " files, " << bytes
                << " bytes sealed\n";
    return kExitOk;
}

// A missing seal is not an error, and the check passes without it. An empty parent path, from a
// bare file name, means the current folder. Every problem is printed before the verdict, so one
// run shows all mismatches.
int CheckSealBeside(const std::string& definitionFile, const DefinitionLines& lines,
                    const Streams& streams) {
    const fs::path folder = fs::path(definitionFile).parent_path();
    const fs::path sealFile = folder / kSealFileName;
    if (!fs::exists(sealFile)) return kExitOk;
    std::ifstream in(sealFile, std::ios::binary);
    std::stringstream text;
    // The whole seal file is read into memory as text.
    text << in.rdbuf();
    DiskPackageFolder package(folder.empty() ? fs::path(".") : folder);
    const SealCheck check = CheckSeal(text.str(), lines, package);
    for (const std::string& problem : check.problems)
        streams.out << sealFile.string() << ": error: " << problem << '\n';
    if (!check.Passed()) return kExitFailed;
    streams.out << sealFile.string() << ": the package matches its seal\n";
    return kExitOk;
}

} // namespace qvl::tool
