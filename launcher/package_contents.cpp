/*
 * Looks up setup.exe and then the definition in the package index, keeping that fixed order and
 * the unpacked spelling of each name.
 */
#include "launcher/package_contents.h"

#include "setup/definition/definition_file.h"

namespace qvl::launcher {

std::optional<std::vector<FileToExtract>> FilesToExtract(const packed::Index& index) {
    std::vector<FileToExtract> files;
    for (const char* name : {kSetupProgramName, kDefinitionFileName}) {
        const packed::Entry* entry = index.Find(name);
        // A folder under either name counts as missing.
        if (entry == nullptr || entry->IsFolder()) return std::nullopt;
        files.push_back({entry, name});
    }
    return files;
}

} // namespace qvl::launcher
