#pragma once
// InstallMSG: "Installing <name>.  Please wait..." while the install runs.

#include "setup/ui/install_dialogs.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class InstallMessageForm : public Form {
  public:
    // Shown without waiting; the install goes on meanwhile.
    void Show(const InstallMessageView& view, HWND owner, const LanguageFont& languageFont);

  private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnQueryUnload() override { return false; } // it goes when the install is over
};

} // namespace qvl::win32
