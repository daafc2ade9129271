/*
 * Maps a 64-bit build's registry masks, file paths and shell folder numbers onto what a 32-bit
 * program would get. Emulation is on only when both system folders are known. Path mapping
 * compares folder prefixes case-insensitively at backslash boundaries, and a single saved flag
 * lets DisableRedirection and RevertRedirection switch path redirection off and back on.
 */
#include "setup/platform/wow64_view.h"

#include "setup/platform/registry.h"
#include "setup/platform/shell_folders.h"

#include <array>
#include <string_view>

namespace qvl {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The part of path below folder ("" for folder itself, else starting with a
// backslash), or nothing when path lies elsewhere.
bool Below(const std::string& path, const std::string& folder, std::string_view& rest) {
    // An empty folder never matches, so a view built without a Windows folder never maps Sysnative
    // paths.
    if (folder.empty() || path.size() < folder.size()) return false;
    if (!SameIgnoringCase(std::string_view(path).substr(0, folder.size()), folder)) return false;
    rest = std::string_view(path).substr(folder.size());
    // "C:\Windows\System32x" is not below "C:\Windows\System32", because the rest must be empty or
    // begin a new path part.
    return rest.empty() || rest.front() == '\\';
}

// The folders of the system folder that 32-bit and 64-bit programs share.
constexpr std::array<std::string_view, 6> kSharedFolders = {
    "\\catroot", "\\catroot2", "\\driverstore", "\\drivers\\etc", "\\logfiles", "\\spool"};

bool InSharedFolder(std::string_view rest) {
    for (std::string_view shared : kSharedFolders) {
        if (rest.size() < shared.size()) continue;
        if (!SameIgnoringCase(rest.substr(0, shared.size()), shared)) continue;
        if (rest.size() == shared.size() || rest[shared.size()] == '\\') return true;
    }
    return false;
}

std::string WithoutTrailingBackslash(std::string folder) {
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

Wow64View::Wow64View(std::string systemFolder, std::string wow64Folder, std::string windowsFolder)
    : systemFolder_(WithoutTrailingBackslash(std::move(systemFolder))),
      wow64Folder_(WithoutTrailingBackslash(std::move(wow64Folder))) {
    emulated_ = !systemFolder_.empty() && !wow64Folder_.empty();
    windowsFolder = WithoutTrailingBackslash(std::move(windowsFolder));
    // The alias lies directly under the Windows folder, for example "C:\Windows\Sysnative".
    if (!windowsFolder.empty()) sysnativeFolder_ = windowsFolder + "\\Sysnative";
}

uint32_t Wow64View::RegistryAccess(uint32_t root, uint32_t access) const {
    if (!emulated_ || root == regroot::kClassesRoot) return access;
    if ((access & (regaccess::kWow64_64Key | regaccess::kWow64_32Key)) != 0) return access;
    return access | regaccess::kWow64_32Key;
}

std::string Wow64View::FilePath(const std::string& path) const {
    if (!emulated_) return path;
    std::string_view rest;
    // Sysnative is tried first and regardless of the redirection state:
    // "C:\Windows\Sysnative\drivers" becomes the native system folder plus "\drivers".
    if (Below(path, sysnativeFolder_, rest)) return systemFolder_ + std::string(rest);
    // Paths into shared folders such as "\drivers\etc" keep the native system folder even while
    // redirection is on.
    if (!redirected_ || !Below(path, systemFolder_, rest) || InSharedFolder(rest)) return path;
    return wow64Folder_ + std::string(rest);
}

int32_t Wow64View::ShellFolder(int32_t number) const {
    if (!emulated_) return number;
    if (number == csidl::kProgramFiles) return csidl::kProgramFilesX86;
    if (number == csidl::kProgramFilesCommon) return csidl::kProgramFilesCommonX86;
    return number;
}

void Wow64View::DisableRedirection() {
    // A second disable before the revert saves false, so the revert that follows leaves
    // redirection off.
    saved_ = redirected_;
    redirected_ = false;
}

void Wow64View::RevertRedirection() {
    redirected_ = saved_;
}

} // namespace qvl
