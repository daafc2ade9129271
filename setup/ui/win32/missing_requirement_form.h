#pragma once
// frmMissingRequirement1: offers a missing .NET Framework or Flash player,
// through its download page or the downloader. Modal; the caller acts on the
// choice.

#include <functional>

#include "setup/ui/missing_requirement.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

enum class MissingRequirementChoice { Cancel, WebPage, DownloadInstall };

class MissingRequirementForm : public Form {
  public:
    MissingRequirementChoice ShowModal(const MissingRequirementView& view, HWND owner,
                                       const std::function<void(HWND)>& applyLanguageFont);

  private:
    void Load(const MissingRequirementView& view, HWND owner,
              const std::function<void(HWND)>& applyLanguageFont);
    void OnCommand(int id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    MissingRequirementChoice choice_ = MissingRequirementChoice::Cancel;
};

} // namespace qvl::win32
