#include "launcher/package_contents.h"

#include "setup/definition/definition_file.h"

namespace qvl::launcher {

std::optional<std::vector<const packed::Entry*>> FilesToExtract(const packed::Index& index) {
    std::vector<const packed::Entry*> files;
    for (const char* name : {kSetupProgramName, kDefinitionFileName}) {
        const packed::Entry* entry = index.Find(name);
        if (entry == nullptr || entry->IsFolder()) return std::nullopt;
        files.push_back(entry);
    }
    return files;
}

} // namespace qvl::launcher
