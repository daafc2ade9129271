#pragma once
// frmFolderBrowse: the wizard's folder selection window. The folder text can
// be typed or picked in the shell's folder tree; Restore Default puts the
// proposed folder back.

#include <functional>
#include <string>

#include "setup/ui/win32/form.h"
#include "setup/ui/wizard_captions.h"

namespace qvl::win32 {

struct FolderBrowseInput {
    std::string initText1;   // the proposed folder
    std::string startFolder; // where the folder tree opens
    int16_t languageBase = 100;
    MessageLookup message;
    std::function<void(const std::string&)> showNotice;
    std::function<void(HWND)> applyLanguageFont; // for language bases 800 to 1200
};

struct FolderBrowseResult {
    bool cancelled = true;      // Cancelled
    std::string selectedFolder; // SelectedFolder
    bool changeTheFolder = false;
};

inline constexpr const char* kMustSelectFolderText = "You must select a folder.";

class FolderBrowseForm : public Form {
  public:
    FolderBrowseResult ShowModal(const FolderBrowseInput& input, HWND owner);

  private:
    void Load(HWND owner);
    void OnCommand(int id) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::string FolderText() const;
    void SetFolderText(const std::string& text);
    void FolderTextChanged();

    FolderBrowseInput input_;
    FolderBrowseResult result_;
    HWND text1_ = nullptr, restoreDefault_ = nullptr;
};

} // namespace qvl::win32
