/*
 * Decides where a link goes from its location text, and whether the user's check boxes rule it
 * out. ScanLinkLocation looks for each keyword of kLinkKeywords in the upper-cased text and asks
 * BoxBlocks about each match. It keeps the last match and the text after it. KeywordFolder then
 * turns a keyword into a folder path through the shell, with two fallbacks.
 */
#include "setup/steps/links_location.h"

#include "setup/base/text.h"

namespace qvl {

bool BoxBlocks(LinkBox box, const LinkCheckBoxes& boxes, const SetupSettings& settings) {
    switch (box) {
    case LinkBox::Desktop:
        // A cleared box that the settings hide does not block.
        return !boxes.desktop && settings.desktopCheckVisible;
    case LinkBox::StartMenu:
        return !boxes.startMenu && settings.startMenuCheckVisible;
    case LinkBox::Programs:
        return !boxes.programs && settings.programsCheckVisible;
    // The startup keywords carry LinkBox::None, so they are never blocked.
    case LinkBox::None:
        break;
    }
    return false;
}

std::string KeywordFolder(const LinkKeyword& keyword, ShellFolders& shell,
                          const std::string& windowsFolder) {
    std::string path = shell.GetSpecialFolderPath(keyword.folder, 0);
    // Only the common keywords have a userFolder of 0 or more. For example, DESKTOPALL with no
    // common path falls back to the user's desktop, then to windowsFolder + "\Desktop".
    if (path.empty() && keyword.userFolder >= 0)
        path = shell.GetSpecialFolderPath(keyword.userFolder, 0);
    if (path.empty()) path = windowsFolder + std::string(keyword.underWindows);
    return path;
}

LocationScan ScanLinkLocation(std::string_view location, const LinkCheckBoxes& boxes,
                              const SetupSettings& settings) {
    LocationScan scan;
    const std::string_view trimmed = text::Trim(location);
    const std::string upper = text::Upper(trimmed);
    size_t after = 0;
    for (const LinkKeyword& keyword : kLinkKeywords) {
        const size_t at = upper.find(keyword.keyword);
        if (at == std::string::npos) continue;
        scan.keyword = &keyword;
        // When several keywords match, the one later in the table sets both keyword and after.
        after = at + keyword.keyword.size();
        scan.matched.push_back(keyword.logName);
        if (BoxBlocks(keyword.box, boxes, settings)) scan.blocked = true;
    }
    if (scan.keyword) {
        const std::string_view rest = trimmed.substr(after);
        // For "ProgramsAll\MyApp", PROGRAMSALL ends at 11 and the rest "\MyApp" becomes the
        // subfolder. A lone "\" is dropped.
        if (rest.size() >= 2) scan.subfolder = std::string(rest);
        return scan;
    }
    // A folder path: words in it still tell which box the user meant.
    if (text::Contains(upper, "START MENU")) {
        const LinkBox box =
            text::Contains(upper, "PROGRAMS") ? LinkBox::Programs : LinkBox::StartMenu;
        if (BoxBlocks(box, boxes, settings)) scan.blocked = true;
    }
    if (text::Contains(upper, "DESKTOP") && BoxBlocks(LinkBox::Desktop, boxes, settings))
        scan.blocked = true;
    return scan;
}

} // namespace qvl
