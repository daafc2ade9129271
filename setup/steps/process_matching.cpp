/*
 * Decides which listed running processes run a given program, or a program under a given folder,
 * and collects them for the caller. MatchProcesses upper-cases the path once, skips processes that
 * belong to setup, and asks Matches about each of the rest. matched_ keeps growing across calls.
 * On 64-bit XP or Server 2003, a process whose image is a bare name can also match on the path's
 * last component.
 */
#include "setup/steps/process_matching.h"

#include "setup/base/text.h"

#include <array>
#include <string_view>

namespace qvl {

namespace {

// Setup's own programs, which a bare-name match must never end.
constexpr std::array<std::string_view, 6> kSetupPrograms = {
    "SETUP.EXE", "SETUPPROGRAM.EXE", "YORN1.EXE",
    "YORN2.EXE", "FENNIXMAIN.EXE",   "QVLINTERNETUPDATERX.EXE"};

bool IsSetupProgram(std::string_view upperName) {
    for (std::string_view name : kSetupPrograms)
        if (upperName == name) return true;
    return false;
}

} // namespace

bool ProcessMatcher::Matches(const std::string& upperImage, const std::string& upperPath,
                             int mode) const {
    if (mode == -1) {
        // Inside the folder, on a path boundary: C:\App is not C:\Apps.
        std::string_view folder(upperPath);
        while (folder.ends_with('\\'))
            folder.remove_suffix(1);
        // Example: folder "C:\APP\" trims to "C:\APP". "C:\APP\X.EXE" matches, "C:\APPS\X.EXE"
        // fails on the 'S' at index 6, and "C:\APP\" alone fails the length test.
        return !folder.empty() && upperImage.size() > folder.size() + 1 &&
               upperImage.starts_with(folder) && upperImage[folder.size()] == '\\';
    }
    if (upperImage == upperPath) return true;
    // Any mode other than -1 compares whole paths. Past this point only a trimmed image with no
    // folder part can equal the path's last component, e.g. image "APP.EXE" against
    // "C:\X\APP.EXE".
    if (!xp64_) return false;
    const std::string name(text::Trim(upperImage));
    const size_t slash = upperPath.rfind('\\');
    const std::string_view last = slash == std::string::npos
                                      ? std::string_view(upperPath)
                                      : std::string_view(upperPath).substr(slash + 1);
    return name == last && !IsSetupProgram(name);
}

int ProcessMatcher::MatchProcesses(const std::string& path, int mode) {
    const std::string upperPath = text::Upper(path);
    int added = 0;
    for (const RunningProcess& process : listed_) {
        if (process.belongsToSetup) continue;
        if (!Matches(text::Upper(process.imagePath), upperPath, mode)) continue;
        matched_.push_back(process);
        ++added;
    }
    return added;
}

} // namespace qvl
