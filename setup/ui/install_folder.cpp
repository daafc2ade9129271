/*
 * Turns the confirmed folder text into an existing installation folder, creates any missing levels
 * and records them. It also decides which folder is offered first and whether an upgrade collides
 * with its earlier folder. PrepareInstallFolder normalizes the text with ChosenProgramPath and
 * compares folders with SameFolder. It calls askCreate only for a folder it would otherwise take
 * as typed, then creates levels through CreateLevels on the given FileSystem.
 * UpgradeFolderConflict and OfferedInstallFolder only read UpgradeFolderFacts.
 */
#include "setup/ui/install_folder.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"

namespace qvl {

namespace {

// Removes every trailing backslash: "C:\App\\" becomes "C:\App", and "\" alone becomes empty.
std::string WithoutFinalBackslash(std::string path) {
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// An empty side never matches. Case and trailing backslashes are ignored, so "c:\app\" equals
// "C:\App".
bool SameFolder(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() &&
           text::CompareIgnoringCase(WithoutFinalBackslash(a), WithoutFinalBackslash(b)) == 0;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsDriveRoot(const std::string& path) {
    // Two characters or fewer, such as "C:", ends the climb in CreateLevels. So does the empty
    // string ParentOf returns for a path without a backslash.
    return path.size() <= 2;
}

// Creates the missing levels of path, outermost first; the levels made, or
// none when a level could not be made (those made are removed again).
std::optional<std::vector<std::string>> CreateLevels(FileSystem& files, const std::string& path) {
    // Climbs from the deepest level to the first existing folder. For "C:\A\B" with only "C:"
    // present, missing is {"C:\A\B", "C:\A"}.
    std::vector<std::string> missing;
    for (std::string level = path; !IsDriveRoot(level) && !PathExists(files, level);
         level = ParentOf(level))
        missing.push_back(level);
    std::vector<std::string> made;
    // Creates outermost first because each folder needs its parent. On a failure, the folders
    // already made are removed deepest first, so no part of the tree stays behind.
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (files.CreateFolder(*level) != winerr::kSuccess) {
            for (auto undo = made.rbegin(); undo != made.rend(); ++undo)
                files.RemoveFolder(*undo);
            return std::nullopt;
        }
        made.push_back(*level);
    }
    return made;
}

InstallFolder Refused(std::optional<Report> notice) {
    InstallFolder folder;
    folder.result = InstallFolder::Result::Refused;
    folder.notice = std::move(notice);
    return folder;
}

} // namespace

std::string ChosenProgramPath(const std::string& folderText) {
    return WithoutFinalBackslash(std::string(text::Trim(folderText)));
}

InstallFolder PrepareInstallFolder(const InstallFolderInput& input, FileSystem& files,
                                   const std::function<bool(const std::string&)>& askCreate) {
    InstallFolder folder;
    folder.programPath = ChosenProgramPath(input.folderText);
    // Text that is blank after trimming is refused with the no-folder notice.
    if (folder.programPath.empty()) return Refused(Report::Notice(kNoFolderSelectedText));

    const std::string base = WithoutFinalBackslash(input.baseFolder);
    const std::string defaultFolder = base + "\\" + input.defaultName;
    // A bare base folder or Program Files folder gets the product's own folder in it.
    if (SameFolder(folder.programPath, base)) {
        folder.programPath = defaultFolder;
    } else if (SameFolder(folder.programPath, input.programFilesFolder)) {
        folder.programPath =
            WithoutFinalBackslash(input.programFilesFolder) + "\\" + input.defaultName;
    } else if (!(SameFolder(folder.programPath, defaultFolder) && input.baseWritable)) {
        // Any other folder: taken as it is when it exists, else only after the question.
        if (PathExists(files, folder.programPath)) return folder;
        // A No answer refuses without a notice, so the window stays as it is.
        if (!askCreate(folder.programPath)) return Refused(std::nullopt);
    }
    // Reached by the replaced default folders, by the default folder in a writable base (neither
    // of them asked about), and by a folder the user agreed to create.
    if (PathExists(files, folder.programPath)) return folder;
    const auto made = CreateLevels(files, folder.programPath);
    if (!made) {
        return Refused(Report::Notice("Error: The folder " + folder.programPath +
                                      " could not be created.  Please choose another folder."));
    }
    folder.programPathMade = true;
    // Walking made backwards gives deepest first and leaves out the installation folder itself.
    // For "C:\A\B", made {"C:\A", "C:\A\B"} yields madeAbove {"C:\A"}.
    for (auto level = made->rbegin(); level != made->rend(); ++level)
        if (!SameFolder(*level, folder.programPath)) folder.madeAbove.push_back(*level);
    return folder;
}

std::optional<Report> UpgradeFolderConflict(const UpgradeFolderFacts& facts,
                                            const std::string& programPath) {
    // A conflict needs all three: an upgrade, the old version kept, and the same folder as before.
    if (!facts.isUpgrade || !facts.upgradeLeaveOld ||
        !SameFolder(facts.previousFolder, programPath))
        return std::nullopt;
    // Mode 1 uses message 51; any other mode uses the fixed English text. Both forms carry a
    // silent return line naming the folder.
    Report report = facts.upgradeFolderMode == 1 ? Report::Message(kMessageVersionInFolder)
                                                 : Report::Notice(kVersionInFolderText);
    report.silentReturnText =
        "A version already resides in this folder location. Folder location is: " + programPath;
    return report;
}

std::string OfferedInstallFolder(const UpgradeFolderFacts& upgrade,
                                 const std::string& proposedFolder,
                                 const std::string& dirSwitchFolder) {
    // Upgrade modes 3 and 2 win over /DIR=; otherwise a non-empty /DIR= replaces the proposal.
    if (upgrade.isUpgrade && upgrade.upgradeFolderMode == 3) return upgrade.previousFolder;
    if (upgrade.isUpgrade && upgrade.upgradeFolderMode == 2) return proposedFolder;
    return dirSwitchFolder.empty() ? proposedFolder : dirSwitchFolder;
}

} // namespace qvl
