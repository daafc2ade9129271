#pragma once
// Patch1: the patch window. The presenter decides; this form shows its view,
// turns clicks, keys and the close box into the presenter's calls and carries
// out its requests (notices, the disclaimer, the progress window, the end).

#include <functional>
#include <string>

#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/patch_window.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"
#include "setup/ui/win32/install_message_form.h"

namespace qvl::win32 {

// What the composition root hands the window.
struct PatchWindowSetup {
    SetupSettings& settings;
    RunState& run;
    InstallMembers& install;
    const ItemLists& items;
    const PreviousInstall& previousInstall;
    FileSystem& files; // the source folder's files (the disclaimer) among the rest // filled by
                       // findPreviousInstall
    PatchMessageLookup message;
    InstallHost& host;
    std::function<void()> findPreviousInstall;
    std::function<bool()> patchApplied;
    // Notice1 with the report's text (at the very silent level its return line).
    std::function<void(const Report&)> showNotice;
    // ApplyLanguageFont(control, 0); called only for language bases 800 to 1200.
    LanguageFont languageFont;
    std::function<void()> onFirstActivation; // the splash goes
    std::function<void()> forceRestorePoint; // Alt+F11
    std::function<void()> removeLog;         // before Cancel ends the program
    std::function<void()> deleteReturnError;
    std::function<void()> writeUpgradeReturn;
    std::function<void()> endProgram; // CleanupAndExit
};

// The design sizes, in twips.
inline constexpr int kPatchFormWidth = 7200;
inline constexpr int kPatchFormHeight = 4440;

class PatchWindowForm : public Form, private PatchWindowPorts {
  public:
    explicit PatchWindowForm(PatchWindowSetup setup);
    ~PatchWindowForm() override;

    // Load and show; the program's message loop runs it.
    void Show();
    // The silent driver: loaded without showing, then the Next click.
    void RunSilently();
    // Keys the window takes before its controls: Tab, Enter, Esc, Alt+F11 and
    // Alt+F12. True when taken.
    bool PreTranslate(MSG& msg) override;

  private:
    void Load(bool visible);
    void CreateControls();
    void ApplyView(const PatchWindowView& view);

    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // PatchWindowPorts
    void FindPreviousInstall() override;
    bool PatchApplied() override;
    void ShowNotice(const Report& report) override;
    bool ShowDisclaimer(const DisclaimerView& view) override;
    void RemoveLog() override;
    void EndProgram() override;
    void ShowInformation(const std::string& text) override;
    void ShowProgress(const InstallMessageView& view) override;
    void CloseProgress() override;
    void PumpEvents() override;
    void Wait(int milliseconds) override;
    double SecondsNow() override;
    void ForceRestorePoint() override;
    void DeleteReturnError() override;
    void WriteUpgradeReturn() override;

    PatchWindowSetup setup_;
    FileSystem& files_;
    PatchWindow presenter_;
    InstallMessageForm progress_;
    bool activated_ = false;

    HWND title_ = nullptr, descriptionTitle_ = nullptr, info_ = nullptr, instructions_ = nullptr;
    HWND cancel_ = nullptr, next_ = nullptr;
};

} // namespace qvl::win32
