/*
 * Small rules for the folder selection window, comparing drive roots from DriveRootOf or the text
 * with the proposed folder.
 */
#include "setup/ui/folder_browse.h"

#include "setup/ui/folder_list.h"

namespace qvl {

DriveChoice ChooseDrive(const std::string& driveRoot, const std::string& installerFolder) {
    return DriveRootOf(driveRoot) == DriveRootOf(installerFolder) ? DriveChoice::RestoreInstaller
                                                                  : DriveChoice::BrowseRoot;
}

std::string DriveToFollow(const std::string& pickedPath, const std::string& shownDriveRoot) {
    const std::string root = DriveRootOf(pickedPath);
    // A picked path with no drive letter yields an empty root, so the result is empty either way.
    return root == DriveRootOf(shownDriveRoot) ? std::string() : root;
}

bool RestoreDefaultShown(const std::string& text, const std::string& initText1) {
    return !initText1.empty() && text != initText1;
}

bool FolderTextBlank(const std::string& text) {
    // Empty or all-blank text counts as blank; tabs do not.
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace qvl
