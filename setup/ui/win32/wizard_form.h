#pragma once
// frmWizard1: the wizard window. Its pages (folder, agreement, progress,
// finish) share one window; the left strip shows the style's picture and the
// buttons stand in a strip at the bottom. While the install runs, the form is
// the host's view: it shows progress and passes a Cancel click on.

#include <windows.h>

#include <array>
#include <string>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/install_request.h"
#include "setup/ui/progress_sweep.h"
#include "setup/ui/win32/form.h"
#include "setup/ui/win32/progress_bar.h"
#include "setup/ui/win32/wizard_setup.h"
#include "setup/ui/win32/xp_button.h"
#include "setup/ui/wizard_captions.h"
#include "setup/ui/wizard_layout.h"
#include "setup/ui/wizard_style.h"

namespace qvl::win32 {

class WizardForm : public Form, public InstallRequestView {
  public:
    explicit WizardForm(WizardSetup& setup) : setup_(setup) {}
    ~WizardForm() override;

    // Load, then show the folder page.
    bool Show();

    // Public members of the form.
    WizardPage WhichScreen() const { return page_; }
    bool NextLocked() const { return nextLocked_; }
    const std::string& RealCaption() const { return realCaption_; }

    // The host's view of the running install.
    void UpdateProgress() override;
    void PumpEvents() override;
    bool CancelRequested() override { return cancelRequested_; }
    void ShowNotice(const Report& report) override;
    bool AskCreateFolder(const std::string& folder) override;
    void InstallStarting() override;

    // Keys the form handles wherever the focus is: Alt+F11, Alt+F12 and the
    // dialog keys (Tab, Enter, Esc). True when the message was used.
    bool PreTranslate(MSG& msg) override;

  private:
    enum Control : size_t {
        kTitle,
        kInstructions,
        kInstallPath,
        kChangeLink,
        kMoreInstructions,
        kAllUsers,
        kCurrentUser,
        kPrograms,
        kStartMenu,
        kDesktop,
        kInfoText,
        kAgree,
        kDisagree,
        kOpenProgram,
        kReadme,
        kRestartLabel,
        kReboot,
        kAbout,
        kControlCount
    };
    enum ButtonSlot : size_t { kNext, kBack, kCancel, kFinish, kButtonCount };

    // Building the window.
    void Load();
    void CreateControls();
    void LoadPictures();
    void ComputeScale();
    void ApplyCaptions();
    void ApplyFonts();
    void InitialCheckValues();
    // Places, shows and hides every control for the page and the scale.
    void Arrange();
    void ArrangeFolderPage(int left, int width);
    void ArrangeButtons();
    void PrepareLeftPicture(const WizardFrame& frame);
    std::string PageTitle() const;

    // Events.
    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    void OnPaint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT ColourOf(HDC dc, HWND control);
    void DrawChangeLink(const DRAWITEMSTRUCT& item) const;
    KeyButtons DialogKeyButtons() const override;
    void ShowDefaultButton(int id) override;
    void OnNext();
    void OnCancel();
    void OnFinish();
    void OnChangeFolder();
    void OnAbout();
    void OnAgreeChanged(bool agreed);
    void OnKeepLogKey();
    void OnRestorePointKey();

    // Pages.
    void ShowAgreementPage(const std::string& text);
    void RunInstall();
    void FinishInstall();
    void ShowFinishPage();
    void ResetObjectsToFirstScreen();
    void SetFolder(const std::string& folder);
    InstallRequest MakeRequest() const;
    bool Checked(Control control) const;
    void SetChecked(Control control, bool checked);
    void Notice(const std::string& text);
    void WaitPumping(int milliseconds);

    HWND control(Control which) const { return controls_[which]; }

    WizardSetup& setup_;
    WizardStyle style_;
    WizardCaptionInput captionInput_;
    WizardCaptions captions_;
    int scale_ = 0;
    int widthExtra_ = 0; // UILangChange
    WizardPage page_ = WizardPage::Folder;
    bool nextLocked_ = false;
    bool installing_ = false;
    bool cancelRequested_ = false;
    bool activated_ = false; // CountTest
    bool linkHot_ = false;
    std::string realCaption_;
    std::string finishTitle_;
    FinishOptions finish_;
    DWORD installStart_ = 0;

    std::array<HWND, kControlCount> controls_{};
    std::array<XpButton, kButtonCount> buttons_;
    ProgressBar progress_;
    ProgressSweep sweep_;
    HWND lastFocus_ = nullptr;

    BitmapHandle leftPicture_, leftScaled_, smallPicture_;
    RECT leftPlace_{}, smallPlace_{};
};

} // namespace qvl::win32
