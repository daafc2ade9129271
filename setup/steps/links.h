#pragma once
// The links step: shortcuts of the <LINKS> section on the desktop, in the Start menu, the
// Programs menu, the Startup folder or any folder, each placed link listed for the uninstaller.

#include "setup/base/folder_maker.h"
#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/engine/undo_journal.h"
#include "setup/platform/file_system.h"
#include "setup/platform/shell_folders.h"
#include "setup/platform/shell_links.h"
#include "setup/steps/links_location.h"
#include "setup/steps/step_log.h"

#include <functional>
#include <string>

namespace qvl {

using UninstallFileList = decltype(ItemLists::uninstallFileList);
using LinkList = decltype(ItemLists::links);

inline constexpr const char* kUninstallProgramTarget = "<UNINSTALLPROGRAM>";
inline constexpr int kMessageLinkErrors = 38;     // "Setup error: One or more of the links ..."
inline constexpr int kMessageLinkStepFailed = 39; // "Setup error: There was a problem ..."

struct LinkStepContext {
    FileSystem& files;
    ShellFolders& shell;
    ShellLinks& links;
    FolderMaker& folders; // the folders it makes are recorded for the uninstaller
    StepLog& log;
    SetupSettings& settings; // reads NAME, VERSION and the boxes' visibility; FORCESHELLUPDATE
    const RunState& run;     // WindowsFolder, InstallType, DeclaredType, SilentLevel
    LinkCheckBoxes boxes;
    std::string uninstallerName; // empty: uninstall support is off
    std::string uninstallerPath;
    std::string uninstallFilePath;
    std::string foundProgramName;
    UninstallFileList& uninstallFileList;
    std::function<void()> pumpEvents; // lets the window repaint between links
    UndoJournal* journal = nullptr;   // links and folders made, for a rollback, when given
};

struct LinksOutcome {
    int noticeMessage = 0; // message to show: 38 (some links failed) or 39; 0 none
};

// Places every link of the list in order. A link whose target is missing, whose folder cannot
// be made, or whose file exists already is an error (and the last is left alone and not listed
// for removal: it is not this install's); a link the user declined is not.
LinksOutcome CreateLinks(LinkStepContext& context, const LinkList& links);

} // namespace qvl
