#pragma once
// Replacing the machine's folder tokens in the definition lines.

#include "setup/base/report.h"
#include "setup/definition/definition_lines.h"
#include "setup/definition/special_folder_paths.h"

namespace qvl {

inline constexpr const char* kFolderTokenErrorText =
    "Setup Error: An error occurred while working with the folders on your computer.  If you "
    "are using Win95/98, please try this program again on a newer version of Windows.  If you "
    "are using Win2000, XP, or greater, make sure you have Administrator rights.";
inline constexpr const char* kFolderTokenErrorReturnText =
    "An error occurred while working with the folders on your computer (correctfolders error).";

struct FolderTokenResult {
    // The definition names a place that a user without administrator rights
    // cannot use; a non-administrator install is refused then.
    bool nonAdminBlocked = false;
    // fatal: a "<&H" token that is not closed by ">" or not a hexadecimal number.
    Outcome outcome;
};

// Replaces "<WINDOWSFOLDER>", "<SYSTEMFOLDER>", "<ROOTDRIVE>" and the special
// folder tokens "<&H..>" in every line, in place, in any letter case.
// allowNonAdmin is the setting ALLOWNONADMIN; with it on for a user who is not
// an administrator, the common folders of link lines become the user's own
// and every folder a token names is tried for writing.
FolderTokenResult ResolveFolderTokens(DefinitionLines& lines, const FolderTokenSources& sources,
                                      bool allowNonAdmin);

} // namespace qvl
