/*
 * Turns a special folder number into a path. SpecialFolderPath tries the shell first, then a path
 * Fallback builds from the run's Windows and Program Files folders and the install members, and
 * that path must be non-blank and exist. When all of these fail it returns the not-found marker.
 * For a common (all users) number, Fallback usually asks the shell for the matching per-user
 * number, and for four of them it then falls back to a path under the Windows folder. Every shell
 * call here passes owner 0.
 */
#include "setup/definition/special_folder_paths.h"

#include "setup/base/file_helpers.h"
#include "setup/definition/special_folder_numbers.h"

#include <optional>
#include <utility>

namespace qvl {

namespace {

// What an all-users folder token becomes for a user who may not write there.
constexpr std::pair<int32_t, int32_t> kUsersOwnFolders[] = {
    {csidl::kCommonDesktop, csidl::kDesktop},     {csidl::kCommonStartMenu, csidl::kStartMenu},
    {csidl::kCommonPrograms, csidl::kPrograms},   {csidl::kCommonStartup, csidl::kStartup},
    {csidl::kCommonFavorites, csidl::kFavorites}, {csidl::kCommonDocuments, csidl::kPersonal},
    {csidl::kCommonTemplates, csidl::kTemplates}, {csidl::kCommonAppData, csidl::kAppData},
};

std::string Shell(int32_t number, const FolderTokenSources& sources) {
    return sources.shell.GetSpecialFolderPath(number, 0);
}

// The shell's answer for `number`, else `otherwise`.
std::string ShellOr(int32_t number, std::string otherwise, const FolderTokenSources& sources) {
    std::string path = Shell(number, sources);
    // An empty answer means the shell does not know the folder; for kCommonDesktop with no
    // kDesktop answer, this gives windowsFolder + "\\Desktop".
    return path.empty() ? std::move(otherwise) : path;
}

// Where older Windows kept the folder, when the shell does not know it.
// nullopt: the number has no fallback.
std::optional<std::string> Fallback(int32_t number, const FolderTokenSources& sources) {
    const std::string& windows = sources.state.windowsFolder;
    const std::string& progpath = sources.install.progpath;
    const std::string& programFiles = sources.state.programFilesFolder;
    // thelet is put in front of ":\\", so "D" gives "D:\\My Documents"; it is copied here, while
    // the other three are references into sources.
    const std::string drive = sources.install.thelet;
    switch (number) {
    case csidl::kDesktop:
        return windows + "\\Desktop";
    case csidl::kCommonDesktop:
        return ShellOr(csidl::kDesktop, windows + "\\Desktop", sources);
    case csidl::kStartMenu:
        return windows + "\\Start Menu";
    case csidl::kCommonStartMenu:
        return ShellOr(csidl::kStartMenu, windows + "\\Start Menu", sources);
    case csidl::kPrograms:
        return windows + "\\Start Menu\\Programs";
    case csidl::kCommonPrograms:
        return ShellOr(csidl::kPrograms, windows + "\\Start Menu\\Programs", sources);
    case csidl::kStartup:
        return windows + "\\Start Menu\\Programs\\Startup";
    case csidl::kCommonStartup:
        return ShellOr(csidl::kStartup, windows + "\\Start Menu\\Programs\\Startup", sources);
    case csidl::kCommonFavorites:
        return Shell(csidl::kFavorites, sources);
    case csidl::kCommonTemplates:
        return Shell(csidl::kTemplates, sources);
    case csidl::kFonts:
        return windows + "\\Fonts";
    case csidl::kProgramFiles:
        // progpath wins over programFilesFolder; when both are empty the empty result is blank,
        // and SpecialFolderPath then returns the marker.
        return progpath.empty() ? programFiles : progpath;
    case csidl::kProgramFilesCommon:
        if (!progpath.empty()) return progpath + "\\Common Files";
        if (!programFiles.empty()) return programFiles + "\\Common Files";
        // An empty string rather than nullopt: the caller treats it as blank and returns the
        // marker.
        return std::string();
    case csidl::kPersonal:
        return drive + ":\\My Documents";
    case csidl::kCommonDocuments:
        return Shell(csidl::kPersonal, sources);
    case csidl::kMyPictures: {
        const std::string onDrive = drive + ":\\My Pictures";
        // The drive folder is used only if it exists; otherwise the path is built under the
        // shell's documents folder, and the caller checks that this path exists.
        if (FolderExists(sources.files, onDrive)) return onDrive;
        const std::string documents = Shell(csidl::kPersonal, sources);
        return documents.empty() ? std::string() : documents + "\\My Pictures";
    }
    default:
        // Numbers with no case here, kFavorites for one, get no fallback at all.
        return std::nullopt;
    }
}

bool Blank(const std::string& path) {
    // Empty or all spaces: on an empty string find_first_not_of also returns npos.
    return path.find_first_not_of(' ') == std::string::npos;
}

} // namespace

int32_t UsersOwnFolderFor(int32_t number) {
    // A linear scan over the eight pairs; a number that is not a common folder, a per-user one
    // included, falls through and is returned unchanged.
    for (const auto& [common, own] : kUsersOwnFolders)
        if (number == common) return own;
    return number;
}

std::string SpecialFolderPath(int32_t number, const FolderTokenSources& sources) {
    // A known commonFilesFolder overrides even a shell answer for this one number.
    if (number == csidl::kProgramFilesCommon && !sources.state.commonFilesFolder.empty())
        return sources.state.commonFilesFolder;
    std::string path = Shell(number, sources);
    if (!path.empty()) return path;
    const std::optional<std::string> fallback = Fallback(number, sources);
    // Each fallback must be non-blank and name an existing folder, so a guessed path never reaches
    // the caller unchecked.
    if (!fallback || Blank(*fallback) || !FolderExists(sources.files, *fallback))
        return kFolderNotFound;
    return *fallback;
}

} // namespace qvl
