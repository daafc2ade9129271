#pragma once
// Disclaimer: the licence or disclaimer the user accepts before the classic
// window installs.

#include "setup/ui/install_dialogs.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class DisclaimerForm : public Form {
  public:
    // Modal over owner; true when the user chose to install. Cancel, Esc and
    // the close box all refuse.
    bool ShowModal(const DisclaimerView& view, HWND owner, const LanguageFont& languageFont);

  private:
    void OnCommand(int id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool accepted_ = false;
    HWND textBox_ = nullptr;
};

} // namespace qvl::win32
