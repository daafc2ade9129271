#pragma once
// frmFolderBrowse: the wizard's folder selection window. A drive list, a tree
// of the drive's folders (filled as its branches open) and the folder text,
// which can also be typed; Restore Default puts the proposed folder back.

#include <functional>
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/form.h"
#include "setup/ui/wizard_captions.h"

namespace qvl::win32 {

struct FolderBrowseInput {
    std::string initText1;   // the proposed folder
    std::string startFolder; // the installer's folder: where the tree opens, and its drive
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
inline constexpr const char* kNoDiskText = "There is no disk in the drive / device unavailable.";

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

    std::string ShownDrive() const;
    void ShowDrive(const std::string& root); // moves the list without its change event
    void DriveChanged();
    void RestoreInstallerFolder();

    // The tree opened at a folder. With quiet set, its selection leaves the text alone.
    void ReloadTree(const std::string& folder, bool quiet);
    HTREEITEM AddFolderItem(HTREEITEM parent, const std::string& name, bool loaded);
    void LoadBranch(HTREEITEM item);
    std::string ItemPath(HTREEITEM item) const;
    void FolderPicked(HTREEITEM item);

    FolderBrowseInput input_;
    FolderBrowseResult result_;
    Win32FileSystem files_;
    HWND drive1_ = nullptr, tree_ = nullptr, text1_ = nullptr, restoreDefault_ = nullptr;
    std::string shownDrive_;  // the drive list's choice before the current change
    bool initFiring_ = false; // the tree is being filled: its selection is not the user's
};

} // namespace qvl::win32
