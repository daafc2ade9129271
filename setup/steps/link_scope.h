#pragma once
// Whether the links are for all users or for the current user, and rewriting them from one to
// the other when the user or a switch asks for it.

#include "setup/platform/shell_folders.h"
#include "setup/steps/links.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qvl {

struct LinkScopeResult {
    std::string linkScope;                  // "ALL", "USER" or empty
    std::optional<std::string> fatalNotice; // shown, then the program ends before installing
};

// With showLinkChangeOption (SHOWLINKCHANGEOPTION) the links must use keywords of one kind.
LinkScopeResult DetectLinkScope(const LinkList& links, bool showLinkChangeOption);

// Mode 1 rewrites all-users locations (keywords and common shell folders) into the current
// user's; any other mode the reverse.
void ConvertLinkScope(LinkList& links, int16_t mode, ShellFolders& shell);

// A patch's own "Uninstall Update" link in the Programs folder of the program it updates,
// unless PATCHNOUNINSTALLLINK is on or that program has no Programs folder. True when added.
bool AddPatchUninstallLink(LinkList& links, const SetupSettings& settings,
                           const std::string& foundProgramName, ShellFolders& shell,
                           FileSystem& files, const std::string& windowsFolder);

} // namespace qvl
