/*
 * Start-up's file-system chores on the real system: the system folders found through the
 * platform-independent search, the program's own name cut off the command line, the source folder
 * made current, and the animation support files fetched. PrepareAnimation both reads and sets the
 * skip and unavailable flags of the run state.
 */
#include "setup/app/system_folders.h"

#include <windows.h>

#include <fstream>

#include "setup/app/system_calls.h"
#include "setup/base/file_helpers.h"
#include "setup/definition/system_folders.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_shell_folders.h"

namespace qvl::win32 {

void FindSystemFolders(RunState& state) {
    Win32FileSystem files;
    Win32ShellFolders shell;
    qvl::FindSystemFolders(state, files, shell, 0);
}

std::string GetCommandLineArguments() {
    // The program's own name comes first, quoted or up to the first blank.
    const char* line = GetCommandLineA();
    // "C:\My Setup\setup.exe" /S gives /S; an opening quote that never closes leaves an empty
    // text.
    if (*line == '"') {
        ++line;
        while (*line && *line != '"')
            ++line;
        if (*line == '"') ++line;
    } else {
        while (*line && *line != ' ' && *line != '\t')
            ++line;
    }
    while (*line == ' ' || *line == '\t')
        ++line;
    return line;
}

void SetCurrentSourceFolder(const std::string& folder) {
    // An empty folder leaves the current folder unchanged.
    if (folder.empty()) return;
    // A bare drive ("D:") would mean that drive's own current folder.
    SetCurrentDirectoryA(folder.size() == 2 && folder[1] == ':' ? (folder + "\\").c_str()
                                                                : folder.c_str());
}

void PrepareAnimation(RunState& state, FileSystem& files) {
    // A skip already asked for also marks the animation unavailable, without running anything.
    if (state.skipAnimation) {
        state.animationUnavailable = true;
        return;
    }
    const std::string besideSetup = state.sourceFolder + "\\QVLAnimSupport.exe";
    // A support program beside setup wins over the copy packed into the program's resources.
    if (PathExists(files, besideSetup)) {
        RunAndWait({files.AsFile(besideSetup), state.systemFolder});
    } else if (auto bytes = LoadResourceBytes(15, RT_RCDATA)) {
        // Run only our own bytes: a file there that cannot be replaced is not ours.
        const std::string extracted = state.tempFolder + "\\QVLAnimSupport.exe";
        DeleteFileA(extracted.c_str());
        std::ofstream out(extracted, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
        out.close();
        if (out) RunAndWait({extracted, state.systemFolder});
    }
    // Whichever program ran, or if none could, the animation is switched off unless both files it
    // should leave behind are present.
    if (!PathExists(files, state.systemFolder + "\\Gif89.dll") ||
        !PathExists(files, state.tempFolder + "\\QVLTEMP.GIF")) {
        state.animationUnavailable = true;
        state.skipAnimation = true;
    }
}

} // namespace qvl::win32
