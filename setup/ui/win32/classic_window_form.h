#pragma once
// Install: the classic single-window installer. The presenter decides; this
// form shows the controls, turns their events into the presenter's calls and
// carries out what the presenter asks for (notices, dialogs, the progress
// window, the end of the program).

#include <functional>
#include <string>

#include "setup/base/run_state.h"
#include "setup/definition/item_lists.h"
#include "setup/definition/settings.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/steps/previous_install.h"
#include "setup/ui/classic_window.h"
#include "setup/ui/folder_list.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"
#include "setup/ui/win32/install_message_form.h"

namespace qvl::win32 {

// What the composition root hands the window.
struct ClassicWindowSetup {
    SetupSettings& settings;
    RunState& run;
    InstallMembers& install;
    const ItemLists& items; // the disclaimer
    const PreviousInstall& previousInstall;
    FileSystem& files;     // the source folder's files (the disclaimer) among the rest
    std::string linkScope; // LinkScope: "ALL", "USER" or empty
    MessageLookup message; // message N of the active language
    InstallHost& host;
    // Notice1 with the report's text (at the very silent level its return line).
    std::function<void(const Report&)> showNotice;
    // ApplyLanguageFont(control, 0); called only for language bases 800 to 1200.
    LanguageFont languageFont;
    std::function<void()> onFirstActivation;     // the splash goes (FadeWelcome unloads)
    std::function<void()> checkAlreadyInstalled; // may end the program
    std::function<void()> forceRestorePoint;     // Alt+F11
    std::function<void()> removeLog;             // before Cancel ends the program
    std::function<void()> endProgram;            // CleanupAndExit
    std::function<void()> onInstalled;           // the success window and finishing actions
};

class ClassicWindowForm : public Form, private ClassicWindowPorts {
  public:
    explicit ClassicWindowForm(ClassicWindowSetup setup);
    ~ClassicWindowForm() override;

    // Load and the first activation; the window is then shown and the
    // program's message loop runs it.
    void Show();
    // The silent driver: the same activation without showing, then the
    // Install Now click.
    void RunSilently();
    // Keys the window takes before its controls: Tab, Enter, Esc, the Alt
    // keys of the captions, Alt+F11 and Alt+F12. True when taken.
    bool PreTranslate(MSG& msg) override;

  private:
    void Load(bool visible);
    void CreateControls();
    void ApplyLayout(const ClassicLayout& layout);
    void ShowFolder(const std::string& folder); // drive, folder list and Text1
    void SetFolderList(const std::string& folder);
    void SetText1(const std::string& text);
    std::string Text1() const;
    void SetRestoreDefaultsVisible(bool visible);
    void OnDriveChange();
    void OnFolderPicked();
    void OnRestoreDefaults();
    void OnInstallNow();
    void ResetToInitialFolder();
    LanguageFont LanguageFontIfNeeded() const;

    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC dc) override;

    // ClassicWindowPorts
    void ShowNotice(const Report& report) override;
    void ShowInformation(const std::string& text) override;
    bool ShowDisclaimer(const DisclaimerView& view) override;
    bool AskCreateFolder(const CreateFolderView& view) override;
    void ShowProgress(const InstallMessageView& view) override;
    void CloseProgress() override;
    void PumpEvents() override;
    void Wait(int milliseconds) override;
    double SecondsNow() override;
    void CheckAlreadyInstalled() override;
    void ForceRestorePoint() override;
    void RemoveLog() override;
    void EndProgram() override;
    void Installed() override;

    ClassicWindowSetup setup_;
    FileSystem& files_;
    ClassicWindow presenter_;
    InstallMessageForm progress_;
    FolderListing listing_;
    bool restoreVisible_ = false;
    bool hideRestore_ = false;

    HWND title_ = nullptr, instructions_ = nullptr;
    TwipRect frame_;
    HWND driveLabel_ = nullptr, folderLabel_ = nullptr, selectedLabel_ = nullptr;
    HWND drive_ = nullptr, folders_ = nullptr, text1_ = nullptr;
    HWND installNow_ = nullptr, cancel_ = nullptr, restore_ = nullptr;
    HWND programs_ = nullptr, startMenu_ = nullptr, desktop_ = nullptr;
    HWND allUsers_ = nullptr, currentUser_ = nullptr;
};

} // namespace qvl::win32
