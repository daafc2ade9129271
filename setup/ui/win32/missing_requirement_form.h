#pragma once
// frmMissingRequirement1: offers a missing .NET Framework or Flash player,
// through its download page or the downloader. Modal; the caller acts on the
// choice, except for the download, which runs while the window stays on screen.

#include <functional>

#include "setup/ui/missing_requirement.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

enum class MissingRequirementChoice { Cancel, WebPage, DownloadInstall };

class MissingRequirementForm : public Form {
  public:
    // downloadAndInstall runs when the user chooses the download, with the window still shown
    // and its buttons hidden; the window closes when it returns.
    MissingRequirementChoice ShowModal(const MissingRequirementView& view, HWND owner,
                                       const std::function<void(HWND)>& applyLanguageFont,
                                       const std::function<void()>& downloadAndInstall);

    // The user closed the window while the download ran.
    bool ClosedWhileWaiting() const { return closedWhileWaiting_; }

  private:
    void Load(const MissingRequirementView& view, HWND owner,
              const std::function<void(HWND)>& applyLanguageFont);
    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WaitForDownload();

    MissingRequirementChoice choice_ = MissingRequirementChoice::Cancel;
    std::function<void()> downloadAndInstall_;
    HWND install_ = nullptr, cancel_ = nullptr;
    bool waiting_ = false;
    bool closedWhileWaiting_ = false;
};

} // namespace qvl::win32
