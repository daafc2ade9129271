/*
 * Fills the run's temp, Windows and system folders. Temp comes from the file system; the other two
 * come from the shell's special folders, and a second pair of shell calls is made when either
 * answer is blank. Anything still blank gets a fixed default, and a trailing backslash is dropped
 * last, so "C:\\WINDOWS\\" becomes "C:\\WINDOWS".
 */
#include "setup/definition/system_folders.h"

#include "setup/base/file_helpers.h"
#include "setup/base/text.h"

namespace qvl {

namespace {
bool Blank(const std::string& s) {
    return text::Trim(s).empty();
}

void DropTrailingBackslash(std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
}
} // namespace

void FindSystemFolders(RunState& state, FileSystem& files, ShellFolders& shell,
                       WindowHandle owner) {
    state.tempFolder.clear();
    state.windowsFolder.clear();
    state.systemFolder.clear();

    // A temp path that does not fit the first buffer counts as none.
    const std::string temp = GetTempFolderPath(files);
    // A path of kTempPathBufferLength characters or more leaves tempFolder empty, so the default
    // below takes its place.
    if (temp.size() < kTempPathBufferLength) state.tempFolder = temp;

    state.windowsFolder = shell.GetSpecialFolderPath(csidl::kWindows, owner);
    state.systemFolder = shell.GetSpecialFolderPath(csidl::kSystem, owner);
    // Both folders are replaced together, so the pair always comes from the same kind of shell
    // call.
    if (Blank(state.windowsFolder) || Blank(state.systemFolder)) {
        state.windowsFolder = shell.GetWindowsFolderPath();
        state.systemFolder = shell.GetSystemFolderPath();
    }

    if (Blank(state.windowsFolder)) state.windowsFolder = "C:\\WINDOWS";
    if (Blank(state.systemFolder)) state.systemFolder = "C:\\WINDOWS\\SYSTEM";
    if (Blank(state.tempFolder)) state.tempFolder = "C:\\WINDOWS\\TEMP";
    for (std::string* folder : {&state.tempFolder, &state.windowsFolder, &state.systemFolder})
        DropTrailingBackslash(*folder);
}

} // namespace qvl
