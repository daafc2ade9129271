#pragma once
// CreateDir: asks whether a missing installation folder is to be made.

#include "setup/ui/install_dialogs.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class CreateFolderForm : public Form {
  public:
    // Modal over owner; true after Yes (Create), false after No or the close box.
    bool ShowModal(const CreateFolderView& view, HWND owner, const LanguageFont& languageFont);

  private:
    void OnCommand(int id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool create_ = false;
};

} // namespace qvl::win32
