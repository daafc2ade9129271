#pragma once
// The setup program's shared state and the one way it reports and ends: the
// notice, the return-error file, and CleanupAndExit. Only the composition
// root (start-up's Win32 side) reaches it through Program(); code below it
// returns an Outcome that the root follows.

#include <windows.h>

#include <string>

#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/app/system_calls.h"
#include "setup/steps/previous_install.h"

namespace qvl::win32 {

// How the install ended, for the exit code under /QUIET.
enum class InstallResult { NotInstalled, Installed, InstalledNeedsRestart };

class SetupProgram {
  public:
    RunState state;
    InstallMembers install; // the public members of the classic window
    std::string uninstallerName;
    bool offerKeepLog = false;
    bool logNotKept = false;
    InstallerMutex installerMutex;
    PreviousInstall previousInstall;
    InstallResult installResult = InstallResult::NotInstalled;

    // Message N of the active language.
    std::string Message(int number) const;

    // Shows Notice1 modally with install.theCaptionLine.
    void ShowNotice();
    void ShowErrorBox(const std::string& text, const std::string& title = "Error");
    // Shows a report: a notice, a message box, or at the very silent level a
    // return-error line when it has one.
    void Show(const Report& report);
    // Shows the outcome's reports in order; when the outcome ends the program,
    // stops the splash timer for good, shows the fatal report and ends.
    void Follow(const Outcome& outcome);
    void WriteReturnError(const std::string& text);
    void WriteUpgradeReturn(bool rebootSetting);
    void CloseLogAndCleanTemp();
    [[noreturn]] void CleanupAndExit();

    // The splash's fade timer must not run on under a notice: it is paused
    // while one shows and resumed afterwards when it was running.
    struct SplashTimer {
        bool (*running)() = nullptr;
        void (*enable)(bool) = nullptr;
    };
    void SetSplashTimer(SplashTimer timer) { splashTimer_ = timer; }
    bool PauseSplashTimer(); // true when it was running
    void ResumeSplashTimer(bool wasRunning);

    // The temporary folder, even before start-up has found the system folders.
    std::string TempFolderForReturnFiles() const;

  private:
    void DeleteTempSupportFiles(bool includeAnimationGif);
    SplashTimer splashTimer_;
    bool returnErrorWritten_ = false;
};

SetupProgram& Program();

} // namespace qvl::win32
