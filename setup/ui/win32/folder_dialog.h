#pragma once
// The shell's folder-browse dialog with a callback: it opens at a folder,
// shows the selection in its status line and refuses a typed path that is not
// a folder.

#include <windows.h>

#include <optional>
#include <string>

namespace qvl::win32 {

// The chosen folder, or none when the dialog was cancelled. An empty title
// becomes "Choose Folder".
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& initialFolder,
                                           const std::string& title);

} // namespace qvl::win32
