#pragma once
// The setup program's shared state and the one way it reports and ends: the
// notice, the return-error file, and CleanupAndExit. Every form and step
// reaches it through Program().

#include <windows.h>

#include <string>

#include "setup/definition/report.h"
#include "setup/startup/run_state.h"
#include "setup/startup/win32/system_calls.h"
#include "setup/steps/previous_install.h"

namespace qvl::win32 {

class SetupProgram {
public:
    RunState state;
    InstallMembers install; // the public members of the classic window
    std::string uninstallerName;
    bool offerKeepLog = false;
    bool logNotKept = false;
    InstallerMutex installerMutex;
    PreviousInstall previousInstall;

    // Message N of the active language.
    std::string Message(int number) const;

    // Shows Notice1 modally with install.theCaptionLine.
    void ShowNotice();
    void ShowErrorBox(const std::string& text, const std::string& title = "Error");
    // Shows a report of the definition layer: a notice, a message box, or at
    // the very silent level a return-error line when it has one.
    void Show(const Report& report);
    // Shows a report and ends the program.
    [[noreturn]] void ShowAndExit(const Report& report);

    // The standard failure path: the notice, or at SilentLevel 2 the English
    // return text, then the end.
    [[noreturn]] void ReportAndExit(const std::string& noticeText, const std::string& returnText);
    void WriteReturnError(const std::string& text);
    void WriteUpgradeReturn(bool rebootSetting);
    void CloseLogAndCleanTemp();
    void DeleteLogFile();
    [[noreturn]] void CleanupAndExit();

    // Called before a notice that must not let the splash timers run on.
    void PauseSplashTimer();
    void SetSplashTimerPause(void (*pause)(bool)) { pauseSplash_ = pause; }

    // The temporary folder, even before start-up has found the system folders.
    std::string TempFolderForReturnFiles() const;

private:
    void DeleteTempSupportFiles(bool includeAnimationGif);
    void (*pauseSplash_)(bool) = nullptr;
};

SetupProgram& Program();

} // namespace qvl::win32
