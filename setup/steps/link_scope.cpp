/*
 * Settles whether the links target all users or the current user, and rewrites their locations
 * between the two. DetectLinkScope scans the link locations for the ALL and USER keywords.
 * ConvertLinkScope rewrites both the keywords and the matching shell folder paths in place.
 * AddPatchUninstallLink gives a patch an "Uninstall Update" link, placed by the Programs folder of
 * the program it updates.
 */
#include "setup/steps/link_scope.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"
#include "setup/definition/special_folder_numbers.h"

#include <array>
#include <utility>

namespace qvl {

namespace {

constexpr const char* kMixedScopeText =
    "ERROR: You currently have specified both ALL and USER link locations. This is not "
    "recommended - you should pick one or the other. Normally Setup will allow a mixture "
    "(though not recommended) but because you have specified the SHOWLINKCHANGEOPTION:1 "
    "setting, you cannot continue. Setup will now end.";
constexpr const char* kNoScopeText =
    "ERROR: You specified to use the SHOWLINKCHANGEOPTION:1, but in order for this to work, you "
    "must have at least 1 link location that uses one of the built-in keywords (DesktopALL, "
    "DesktopUser, ProgramsALL, etc.) Setup will now end.";

// Each pair is the all-users keyword first and the current user's second; ConvertLinkScope swaps
// them in either direction.
constexpr std::array<std::pair<const char*, const char*>, 4> kKeywordPairs = {{
    {"DESKTOPALL", "DESKTOPUSER"},
    {"STARTMENUALL", "STARTMENUUSER"},
    {"PROGRAMSALL", "PROGRAMSUSER"},
    {"STARTUPALL", "STARTUPUSER"},
}};

// Common folder first.
constexpr std::array<std::pair<int32_t, int32_t>, 8> kFolderPairs = {{
    {csidl::kCommonDesktop, csidl::kDesktop},
    {csidl::kCommonStartMenu, csidl::kStartMenu},
    {csidl::kCommonPrograms, csidl::kPrograms},
    {csidl::kCommonStartup, csidl::kStartup},
    {csidl::kCommonFavorites, csidl::kFavorites},
    {csidl::kCommonDocuments, csidl::kPersonal},
    {csidl::kCommonTemplates, csidl::kTemplates},
    {csidl::kCommonAppData, csidl::kAppData},
}};

bool ContainsAny(const std::string& upper, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text::Contains(upper, word)) return true;
    return false;
}

// Only one trailing backslash is removed, so "C:\Data\" becomes "C:\Data".
std::string WithoutTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// Location := replacement + what followed the search text (when two characters or more).
void Replace(std::string& location, const std::string& search, const std::string& replacement) {
    // The search text must be uppercase, since it is matched against the uppercased location.
    // Anything before the match is dropped: "ProgramsALL\Tools" with search "PROGRAMSALL" and
    // replacement "ProgramsUser" becomes "ProgramsUser\Tools", while "DesktopALL\" becomes
    // "DesktopUser" because a one-character rest is discarded.
    const std::string trimmed(text::Trim(location));
    const size_t at = text::Upper(trimmed).find(search);
    if (search.empty() || at == std::string::npos) return;
    const std::string rest = trimmed.substr(at + search.size());
    location = replacement + (rest.size() >= 2 ? rest : std::string());
}

} // namespace

LinkScopeResult DetectLinkScope(const LinkList& links, bool showLinkChangeOption) {
    LinkScopeResult result;
    // No links: an empty scope and no notice, even with the option on.
    if (links.Empty()) return result;
    bool all = false, user = false;
    for (const LinkItem& link : links) {
        const std::string upper = text::Upper(text::Trim(link.location));
        all =
            all || ContainsAny(upper, {"DESKTOPALL", "PROGRAMSALL", "STARTMENUALL", "STARTUPALL"});
        user = user ||
               ContainsAny(upper, {"DESKTOPUSER", "PROGRAMSUSER", "STARTMENUUSER", "STARTUPUSER"});
    }
    // Mixing both kinds is fatal only with SHOWLINKCHANGEOPTION; without it the mix is allowed and
    // USER wins below.
    if (all && user && showLinkChangeOption) {
        result.fatalNotice = kMixedScopeText;
        return result;
    }
    if (all) result.linkScope = "ALL";
    if (user) result.linkScope = "USER";
    // With the option, links that use no keyword at all are fatal as well.
    if (result.linkScope.empty() && showLinkChangeOption) result.fatalNotice = kNoScopeText;
    return result;
}

void ConvertLinkScope(LinkList& links, int16_t mode, ShellFolders& shell) {
    const bool toUser = mode == 1;
    // The list is indexed from 1 to Count.
    for (int n = 1; n <= links.Count(); ++n) {
        std::string& location = links[n].location;
        for (const auto& [common, own] : kKeywordPairs)
            Replace(location, toUser ? common : own, toUser ? own : common);
        for (const auto& [common, own] : kFolderPairs) {
            // Paths are looked up for each link; a pair is skipped when either folder is unknown
            // on this computer.
            const std::string commonPath = shell.GetSpecialFolderPath(common, 0);
            const std::string ownPath = shell.GetSpecialFolderPath(own, 0);
            if (commonPath.empty() || ownPath.empty()) continue;
            const std::string& search = toUser ? commonPath : ownPath;
            const std::string& replacement = toUser ? ownPath : commonPath;
            // The search drops its trailing backslash and is uppercased for Replace. Toward the
            // user, a location under the common Programs path gets the user's Programs path in
            // front of its subfolder.
            Replace(location, text::Upper(WithoutTrailingBackslash(search)),
                    WithoutTrailingBackslash(replacement));
        }
    }
}

bool AddPatchUninstallLink(LinkList& links, const SetupSettings& settings,
                           const std::string& foundProgramName, ShellFolders& shell,
                           FileSystem& files, const std::string& windowsFolder) {
    if (settings.patchNoUninstallLink) return false;
    const std::string underWindows = windowsFolder + "\\Start Menu\\Programs";
    // The user's Programs folder falls back to Start Menu\Programs under the Windows folder; the
    // common one falls back to the user's, then to that same folder.
    std::string userPrograms = shell.GetSpecialFolderPath(csidl::kPrograms, 0);
    if (userPrograms.empty()) userPrograms = underWindows;
    std::string commonPrograms = shell.GetSpecialFolderPath(csidl::kCommonPrograms, 0);
    if (commonPrograms.empty()) commonPrograms = shell.GetSpecialFolderPath(csidl::kPrograms, 0);
    if (commonPrograms.empty()) commonPrograms = underWindows;

    std::string location;
    if (FolderExists(files, commonPrograms + "\\" + foundProgramName)) location = "ProgramsALL";
    // Checked after the common folder, so when both exist the current user's wins.
    if (FolderExists(files, userPrograms + "\\" + foundProgramName)) location = "ProgramsUser";
    if (location.empty()) return false;

    LinkItem item;
    item.target = kUninstallProgramTarget;
    item.location = location;
    item.name = "Uninstall Update - " + settings.name + settings.version;
    item.iconFile = kUninstallProgramTarget;
    item.iconIndex = "0";
    item.showCommand = "5";
    return links.Append(std::move(item));
}

} // namespace qvl
