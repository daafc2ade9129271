#pragma once
// The setup program's shared state and the one way it reports and ends: the
// notice, the return-error file, and CleanupAndExit. The run (setup_run.h)
// owns it and hands it to the composition root's parts; code below the root
// returns an Outcome that the root follows.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "setup/app/source_package.h"
#include "setup/app/system_calls.h"
#include "setup/base/report.h"
#include "setup/base/run_state.h"
#include "setup/environment/platform_info.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/win32/background_music.h"

namespace qvl::win32 {

// How the install ended, for the exit code under /QUIET.
enum class InstallResult { NotInstalled, Installed, InstalledNeedsRestart };

class SetupProgram {
  public:
    // platform: the machine as start-up detects it (a notice's restart asks it).
    explicit SetupProgram(const PlatformInfo& platform) : platform_(platform) {}
    SetupProgram(const SetupProgram&) = delete;
    SetupProgram& operator=(const SetupProgram&) = delete;

    RunState state;
    InstallMembers install; // the public members of the classic window
    std::string uninstallerName;
    bool offerKeepLog = false;
    bool logNotKept = false;
    InstallerMutex installerMutex;
    PreviousInstall previousInstall;
    InstallResult installResult = InstallResult::NotInstalled;
    SourcePackage source; // the product's files: the source folder, or the packed program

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
    // The background music of the package folder (audio.wav or audio.mp3);
    // the audio state says it plays, and the single exit stops it.
    void StartBackgroundMusic(bool loop);

    // The splash's fade timer must not run on under a notice: it is paused
    // while one shows and resumed afterwards when it was running.
    struct SplashTimer {
        std::function<bool()> running;
        std::function<void(bool)> enable;
    };
    void SetSplashTimer(SplashTimer timer) { splashTimer_ = std::move(timer); }
    bool PauseSplashTimer(); // true when it was running
    void ResumeSplashTimer(bool wasRunning);

    // The temporary folder, even before start-up has found the system folders.
    std::string TempFolderForReturnFiles() const;

  private:
    void DeleteTempSupportFiles(bool includeAnimationGif);
    const PlatformInfo& platform_;
    SplashTimer splashTimer_;
    BackgroundMusic music_;
    bool returnErrorWritten_ = false;
};

} // namespace qvl::win32
