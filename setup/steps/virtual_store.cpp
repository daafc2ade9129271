/*
 * Points an upgrade file's source at the user's VirtualStore copy when one exists. The constructor
 * finds the store folders once. It takes Program Files as the first store and Program Files (x86)
 * as the second when both exist, or the (x86) store alone. SubstituteVirtualStoreSource then maps
 * a source under the previous folder into that store, keeping the path below the folder.
 */
#include "setup/steps/virtual_store.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"

namespace qvl {

namespace {

// Empty when there is no backslash, and an empty component stops any substitution.
std::string LastComponent(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

} // namespace

VirtualStoreSubstitution::VirtualStoreSubstitution(FileSystem& files, ShellFolders& shell,
                                                   const VirtualStoreInputs& inputs)
    : files_(files), previousFolder_(inputs.previousFolder),
      programFilesFolder_(inputs.programFilesFolder) {
    // Windows major version 5 or lower, the option, or no local app-data folder leaves store_
    // empty.
    if (inputs.windowsMajorVersion <= 5 || inputs.noVirtualStoreProcess) return;
    const std::string local = shell.GetSpecialFolderPath(csidl::kLocalAppData, 0);
    if (local.empty()) return;
    const std::string programFiles = local + "\\VirtualStore\\Program Files";
    const std::string programFilesX86 = programFiles + " (x86)";
    if (PathExists(files_, programFiles)) {
        store_ = programFiles;
        if (PathExists(files_, programFilesX86)) secondStore_ = programFilesX86;
    } else if (PathExists(files_, programFilesX86)) {
        store_ = programFilesX86;
    }
}

std::string
VirtualStoreSubstitution::SubstituteVirtualStoreSource(const std::string& source) const {
    if (store_.empty()) return source;
    const std::string upperSource = text::Upper(source);
    const std::string upperPrevious = text::Upper(previousFolder_);
    // The search ignores case, and the source must lie under the previous folder.
    const size_t at = upperSource.find(upperPrevious);
    const std::string component = LastComponent(previousFolder_);
    if (previousFolder_.empty() || at == std::string::npos ||
        !text::Contains(upperPrevious, text::Upper(programFilesFolder_)) || component.empty())
        return source;

    std::string base = store_ + "\\" + component;
    // The second store is used only when the first has no folder for this program.
    if (!FolderExists(files_, base) && !secondStore_.empty())
        base = secondStore_ + "\\" + component;
    const size_t slash = source.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash);
    const std::string name = source.substr(slash + 1);
    const size_t restFrom = at + previousFolder_.size();
    const std::string rest = folder.size() > restFrom ? folder.substr(restFrom) : std::string();

    // A pattern needs only the folder to exist; a plain file must exist itself.
    if (text::Contains(source, "*.")) {
        if (FolderExists(files_, base + rest)) return base + rest + "\\" + name;
    } else if (PathExists(files_, base + rest + "\\" + name)) {
        return base + rest + "\\" + name;
    }
    return source;
}

} // namespace qvl
