#pragma once
// Writing one link file: a shell link for a path, an internet shortcut for a web address.

#include "setup/platform/file_system.h"
#include "setup/platform/shell_links.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvl {

// A target whose first four characters are "HTTP" or "WWW." in any case.
bool IsWebLinkTarget(std::string_view target);

// Saves a shell link; false when linkFile or exeFile is empty or the link could not be saved.
// The description is the link's file name without ".lnk"; an empty workDir becomes the
// target's folder.
bool CreateShellLink(ShellLinks& links, const std::string& linkFile, const std::string& exeFile,
                     std::string workDir, const std::string& exeArgs, const std::string& iconFile,
                     int32_t iconIdx, int32_t showCmd);

// The text of an internet shortcut: URL, then IconIndex and IconFile when given.
std::string InternetShortcutText(const std::string& url, const std::string& iconIndex,
                                 const std::string& iconFile);

struct LinkFileRequest {
    std::string linkPath, target, workingFolder, arguments, iconFile, iconIndex, showCommand;
    bool isWeb = false;
};

// The caller tests whether the file is there afterwards; the result only says why not.
WinError WriteLinkFile(FileSystem& files, ShellLinks& links, const LinkFileRequest& request);

} // namespace qvl
