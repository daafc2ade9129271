#include "setup/app/setup_program.h"

#include <fstream>

#include "setup/app/language_font.h"
#include "setup/base/file_helpers.h"
#include "setup/base/return_files.h"
#include "setup/platform/win32/dll_search_policy.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_lifecycle_services.h"
#include "setup/ui/win32/notice_form.h"

namespace qvl::win32 {

namespace {

// Only /QUIET tells its caller how the install ended; otherwise the exit
// code is always 0.
UINT QuietExitCode(InstallResult result) {
    switch (result) {
    case InstallResult::Installed:
        return 0;
    case InstallResult::InstalledNeedsRestart:
        return ERROR_SUCCESS_REBOOT_REQUIRED; // 3010
    case InstallResult::NotInstalled:
        break;
    }
    return ERROR_INSTALL_FAILURE; // 1603
}

} // namespace

std::string SetupProgram::Message(int number) const {
    char text[2048] = {};
    const int base = state.languageBase > 0 ? state.languageBase : 100;
    const int n =
        LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(base + number), text, sizeof text);
    return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

void SetupProgram::ShowNotice() {
    if (state.languageBase == 0) state.languageBase = 100;
    NoticeContent content;
    content.caption = Message(22);
    content.okText = Message(23);
    content.keepLogText = Message(24);
    content.notRebootText = Message(41);
    content.text = install.theCaptionLine;
    // Set by a failed install whose log lies in the installation folder.
    content.offerKeepLog = offerKeepLog;
    content.offerRestartLater = install.patchReboot;
    content.applyLanguageFont = ActiveLanguageFontIfNeeded(state);
    NoticeForm notice;
    const NoticeAnswer answer = notice.ShowModal(content, GetActiveWindow());
    if (answer.logNotKept) logNotKept = true;
    // The restart offered by a notice (a patch that needs one) happens unless put off.
    if (answer.restartNow) RestartComputer(platform_.IsNt());
}

void SetupProgram::ShowErrorBox(const std::string& text, const std::string& title) {
    LoadWindowSystemLibraries();
    MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void SetupProgram::Show(const Report& report) {
    const std::string text = report.messageNumber > 0 ? Message(report.messageNumber) : report.text;
    // /QUIET shows no window at all: every message goes to the return-error file.
    if (state.quiet) {
        WriteReturnError(report.silentReturnText.empty() ? text : report.silentReturnText);
        return;
    }
    if (report.kind == Report::Kind::MessageBox) {
        ShowErrorBox(text, report.title);
        return;
    }
    if (!report.silentReturnText.empty() && state.silentLevel == SilentLevel::VerySilent) {
        WriteReturnError(report.silentReturnText);
        return;
    }
    const bool splashWasRunning = PauseSplashTimer();
    install.theCaptionLine = text;
    ShowNotice();
    ResumeSplashTimer(splashWasRunning);
}

void SetupProgram::Follow(const Outcome& outcome) {
    for (const Report& report : outcome.reports)
        Show(report);
    if (!outcome.EndsProgram()) return;
    PauseSplashTimer(); // stopped for good: the program ends after this report
    if (outcome.fatal) Show(*outcome.fatal);
    CleanupAndExit();
}

std::string SetupProgram::TempFolderForReturnFiles() const {
    if (!state.tempFolder.empty()) return state.tempFolder;
    // Failures before the system folders are known still belong in the
    // temporary folder, never in the root of the current drive.
    Win32FileSystem files;
    std::string folder = GetTempFolderPath(files);
    if (!folder.empty()) folder.pop_back(); // its trailing backslash
    return folder;
}

void SetupProgram::WriteReturnError(const std::string& text) {
    const std::string folder = TempFolderForReturnFiles();
    if (folder.empty()) return;
    // Under /QUIET every message of the run is kept, in order; the first is
    // usually the one that explains the end.
    if (state.quiet && !returnErrorWritten_) {
        DeleteFileA((folder + "\\" + kReturnErrorFile).c_str());
        returnErrorWritten_ = true;
    }
    std::ofstream out(folder + "\\" + kReturnErrorFile,
                      std::ios::binary | (state.quiet ? std::ios::app : std::ios::trunc));
    out << ReturnErrorText(text);
}

void SetupProgram::WriteUpgradeReturn(bool rebootSetting) {
    if (state.silentLevel == SilentLevel::Interactive) return;
    std::ofstream out(install.programPath + "\\" + kUpgradeReturnFile,
                      std::ios::binary | std::ios::trunc);
    out << UpgradeReturnText(state.installType, state.declaredType, rebootSetting);
}

void SetupProgram::DeleteTempSupportFiles(bool includeAnimationGif) {
    const std::string temp = state.tempFolder;
    if (temp.empty()) return;
    for (const std::string& name : TempSupportFiles(uninstallerName, includeAnimationGif))
        DeleteFileA((temp + "\\" + name).c_str());
}

// The installation log joins this clean-up once the install pipeline writes one.
void SetupProgram::CloseLogAndCleanTemp() {
    DeleteTempSupportFiles(false);
}

bool SetupProgram::PauseSplashTimer() {
    if (!splashTimer_.running || !splashTimer_.running()) return false;
    splashTimer_.enable(false);
    return true;
}

void SetupProgram::ResumeSplashTimer(bool wasRunning) {
    if (wasRunning && splashTimer_.enable) splashTimer_.enable(true);
}

void SetupProgram::StartBackgroundMusic(bool loop) {
    music_.Start(state.sourceFolder, loop, source.Files());
    state.audioState = 1;
}

void SetupProgram::CleanupAndExit() {
    DeleteTempSupportFiles(true);
    if (state.audioState == 1) music_.Stop();
    installerMutex.Release();
    ExitProcess(state.quiet ? QuietExitCode(installResult) : 0);
}

} // namespace qvl::win32
