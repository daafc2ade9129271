#pragma once
// InstSuccess: says the install succeeded and offers the product's program, its README or the
// restart, as the presenter decided.

#include "setup/steps/finishing.h"
#include "setup/ui/install_success.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class InstallSuccessForm : public Form {
  public:
    // Modal over owner; returns the boxes as the user left them when OK ended it, and no
    // choice at all after the close box. The window is gone before the finishing actions run.
    FinishingChoices ShowModal(const InstallSuccessView& view, HWND owner, HICON icon,
                               const LanguageFont& font);

  private:
    void RecordChoices();
    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    InstallSuccessView view_;
    FinishingChoices choices_;
    HWND openProgram_ = nullptr, readme_ = nullptr, restartNo_ = nullptr;
};

} // namespace qvl::win32
