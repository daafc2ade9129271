#pragma once
// Where a link goes: the eight location keywords, the check boxes that can block them, and the
// shell folder each names.

#include "setup/definition/settings.h"
#include "setup/platform/shell_folders.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

enum class LinkBox { None, Desktop, StartMenu, Programs };

struct LinkKeyword {
    std::string_view keyword; // searched upper-cased, anywhere in the location
    std::string_view logName;
    int32_t folder;     // shell folder number
    int32_t userFolder; // the user's folder a common one falls back to; -1 for user folders
    std::string_view underWindows; // the last fallback, under the Windows folder
    LinkBox box;
};

inline constexpr std::array<LinkKeyword, 8> kLinkKeywords = {{
    {"DESKTOPUSER", "DesktopUser", 0x00, -1, "\\Desktop", LinkBox::Desktop},
    {"DESKTOPALL", "DesktopALL", 0x19, 0x00, "\\Desktop", LinkBox::Desktop},
    {"STARTMENUUSER", "StartMenuUser", 0x0B, -1, "\\Start Menu", LinkBox::StartMenu},
    {"STARTMENUALL", "StartMenuALL", 0x16, 0x0B, "\\Start Menu", LinkBox::StartMenu},
    {"PROGRAMSUSER", "ProgramsUser", 0x02, -1, "\\Start Menu\\Programs", LinkBox::Programs},
    {"PROGRAMSALL", "ProgramsALL", 0x17, 0x02, "\\Start Menu\\Programs", LinkBox::Programs},
    {"STARTUPUSER", "StartupUser", 0x07, -1, "\\Start Menu\\Programs\\Startup", LinkBox::None},
    {"STARTUPALL", "StartupALL", 0x18, 0x07, "\\Start Menu\\Programs\\Startup", LinkBox::None},
}};

// The check boxes of the window as the user left them.
struct LinkCheckBoxes {
    bool desktop = true;   // chkDesktop
    bool startMenu = true; // chkStartMenu
    bool programs = true;  // chkPrograms
};

// A box blocks only when it is cleared and shown (its visibility setting is on).
bool BoxBlocks(LinkBox box, const LinkCheckBoxes& boxes, const SetupSettings& settings);

// The keyword's folder: the shell's path, else the user folder's (for a common one), else the
// path under the Windows folder.
std::string KeywordFolder(const LinkKeyword& keyword, ShellFolders& shell,
                          const std::string& windowsFolder);

// What a location's text says about the keywords.
struct LocationScan {
    const LinkKeyword* keyword = nullptr;  // the last keyword matched; none: a folder path
    std::string subfolder;                 // the rest after it, when two characters or more
    bool blocked = false;                  // a matched keyword's (or word's) box blocks it
    std::vector<std::string_view> matched; // log names of the keywords found, in table order
};
LocationScan ScanLinkLocation(std::string_view location, const LinkCheckBoxes& boxes,
                              const SetupSettings& settings);

} // namespace qvl
