#pragma once
// What the wizard needs from the program that shows it: the shared state, the
// install host, and the program's answers to what the wizard cannot do itself
// (notices, the Create Folder question, the finishing actions, the end).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/file_system.h"
#include "setup/ui/install_request.h"
#include "setup/ui/wizard_captions.h"

namespace qvl::win32 {

struct WizardSetup {
    WizardSetup(SetupSettings& settings_, RunState& state_, InstallMembers& install_,
                const ItemLists& items_, FileSystem& files_, InstallHost& host_,
                MessageLookup message_)
        : settings(settings_), state(state_), install(install_), items(items_), files(files_),
          host(host_), message(std::move(message_)) {}

    SetupSettings& settings; // the wizard turns keepLogFile on (Alt+F12), may drop the Programs box
    RunState& state;
    InstallMembers& install; // initText1 is the proposed folder
    const ItemLists& items;  // the disclaimer
    FileSystem& files;       // reads the disclaimer file, writes out the pictures
    InstallHost& host;
    MessageLookup message; // message N of the active language

    int32_t osMajor = 5, osMinor = 1;
    std::string linkScope;                // "ALL", "USER" or empty: which scope box shows
    std::string foundProgramName;         // an upgrade's earlier version
    std::string previousFolder;           // its folder (UPGRADEFOLDERMODE 3)
    std::string browseStartFolder;        // where the folder tree opens; empty: the proposed folder
    std::string ownVersion;               // the About notice
    bool noInstallSuccessMessage = false; // "/NOINSTSUCCESSMSG" on the command line
    HICON icon = nullptr;

    // Notice1 for a report (sets TheCaptionLine and shows it).
    std::function<void(const Report&)> showReport;
    // The Create Folder question; true on Yes.
    std::function<bool(const std::string& folder)> askCreateFolder;
    // Gives a control the font of the active language (bases 800 to 1200) at a point size.
    std::function<void(HWND control, int points)> applyLanguageFont;
    // CheckAlreadyInstalled, run once the wizard is built; it ends the program when this very
    // version is installed already.
    std::function<void()> checkAlreadyInstalled;
    // Unloads the welcome splash (the wizard's first activation).
    std::function<void()> unloadSplash;
    // True while the running install may be cancelled.
    std::function<bool()> cancelAllowed;
    // After a successful install, before the finish page: delete the animation picture and,
    // unless the log is kept, the installation log.
    std::function<void()> installFinished;
    // OK on the finish page: the finishing actions, then the end.
    std::function<void(bool openProgram, bool openReadme, bool reboot)> onFinish;
    // Ends the program (CleanupAndExit).
    std::function<void()> endProgram;

    // Set by the wizard: Alt+F11 asks for a restore point even where it would be skipped.
    bool forceRestorePoint = false;
};

} // namespace qvl::win32
