#pragma once
// The folder selection window's rules: what its drive list, folder tree and
// folder text do to one another, and what OK hands back.

#include <string>

namespace qvl {

// What a new choice in the drive list does.
enum class DriveChoice {
    BrowseRoot,      // another drive: the tree opens at its root
    RestoreInstaller // the installer's own drive: its folder comes back
};
DriveChoice ChooseDrive(const std::string& driveRoot, const std::string& installerFolder);

// The drive root the drive list moves to when a folder is picked in the tree;
// empty when it already shows that drive (or the path has none).
std::string DriveToFollow(const std::string& pickedPath, const std::string& shownDriveRoot);

// Restore Default shows once the text differs from a proposed folder.
bool RestoreDefaultShown(const std::string& text, const std::string& initText1);

// OK is refused (with its notice) while the folder text is blank.
bool FolderTextBlank(const std::string& text);

} // namespace qvl
