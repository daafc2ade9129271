#pragma once
// InstallQuestion: asks whether setup may end the programs that block an upgrade or a patch.

#include "setup/ui/install_question.h"
#include "setup/ui/win32/dialog_helpers.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class InstallQuestionForm : public Form {
  public:
    // Modal over owner; ContinueSelected: true after Yes, false after No or the close box.
    bool ShowModal(const InstallQuestionTexts& texts, HWND owner, const LanguageFont& font);

  private:
    void OnCommand(int id) override;
    bool OnQueryUnload() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool continueSelected_ = false;
};

} // namespace qvl::win32
