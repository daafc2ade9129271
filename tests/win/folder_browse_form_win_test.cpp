// The folder selection window, worked from a timer while it runs modally: a blank folder is
// refused with its notice, Restore Default shows only for a changed folder, OK hands the text
// back and Cancel changes nothing; a folder picked in the tree becomes the text, and the drive
// list opens another drive's root or brings the installer's folder back.

#include "setup/ui/win32/folder_browse_form.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Steps run one per timer tick against the open window.
std::vector<std::function<void(HWND)>>* steps = nullptr;
// The index of the next step to run. Browse resets it to 0, together with steps, before each run.
size_t nextStep = 0;

// Timer callback. It finds the form by its window class and runs one step per tick. It does
// nothing before the window exists or after the last step, so extra ticks are harmless.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = FindWindowA("frmFolderBrowse", nullptr);
    if (!window || !steps || nextStep >= steps->size()) return;
    (*steps)[nextStep++](window);
}

// The first direct child matching the class. A null text matches a child with any caption.
HWND Child(HWND window, const char* windowClass, const char* text) {
    return FindWindowExA(window, nullptr, windowClass, text);
}

// The edit's text is set directly. No keystrokes are simulated.
void TypeFolder(HWND window, const char* text) {
    SetWindowTextA(Child(window, "EDIT", nullptr), text);
}

// BM_CLICK makes the button act as if clicked. SendMessage waits until its handler has run.
void Press(HWND window, const char* caption) {
    SendMessageA(Child(window, "BUTTON", caption), BM_CLICK, 0, 0);
}

std::string Text(HWND control) {
    char text[MAX_PATH] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

// Picks the drive in the drive list as a user does, with its change event.
void ChooseDrive(HWND window, const char* root) {
    HWND drives = Child(window, "COMBOBOX", nullptr);
    // WPARAM(-1) searches the whole list from its start for an exact entry.
    const LRESULT index =
        SendMessageA(drives, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(root));
    SendMessageA(drives, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL alone raises no change notice, so the CBN_SELCHANGE command a user's pick would
    // cause is sent to the form itself.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(drives));
}

std::string ShownDrive(HWND window) {
    HWND drives = Child(window, "COMBOBOX", nullptr);
    // Sixteen bytes easily hold a drive root such as "C:\".
    char root[16] = {};
    SendMessageA(drives, CB_GETLBTEXT, SendMessageA(drives, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(root));
    return root;
}

struct BrowseRun {
    win32::FolderBrowseResult result;
    std::vector<std::string> notices;
    std::vector<bool> restoreShown;
};

// Fixed defaults for every run. The message hook turns message number n into "m" followed by n,
// and notices are collected rather than shown.
void Browse(std::vector<std::function<void(HWND)>> script, BrowseRun& run) {
    win32::FolderBrowseInput input;
    input.initText1 = "C:\\Program Files\\Sample Tool";
    input.startFolder = "C:\\";
    input.message = [](int n) { return "m" + std::to_string(n); };
    input.showNotice = [&run](const std::string& text) { run.notices.push_back(text); };
    // Steps point at this call's script only while ShowModal runs. They are cleared afterwards, so
    // a stray tick runs nothing.
    steps = &script;
    nextStep = 0;
    // A 30 ms thread timer with no window. Its ticks are dispatched by the modal loop that
    // ShowModal runs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, RunStep);
    win32::FolderBrowseForm form;
    // ShowModal blocks until a step closes the form, so the timer is killed only after the script
    // has ended the dialog.
    run.result = form.ShowModal(input, nullptr);
    KillTimer(nullptr, timer);
    steps = nullptr;
}

TEST(FolderBrowseForm, BlankFolderIsRefusedThenOkHandsTheFolderBack) {
    BrowseRun run;
    auto restoreShown = [&run](HWND window) {
        run.restoreShown.push_back(IsWindowVisible(Child(window, "BUTTON", "Restore Default")) !=
                                   0);
    };
    // Restore Default is hidden while the text is the default and visible after D:\Other is typed.
    // The blank "   " is refused, so the first OK leaves the form open.
    Browse({restoreShown, [](HWND w) { TypeFolder(w, "   "); }, [](HWND w) { Press(w, "OK"); },
            [](HWND w) { TypeFolder(w, "D:\\Other"); }, restoreShown,
            [](HWND w) { Press(w, "OK"); }},
           run);
    // The notice arrives as literal text, not as an "m" followed by a message number.
    EXPECT_EQ(run.notices, std::vector<std::string>{"You must select a folder."});
    EXPECT_EQ(run.restoreShown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(run.result.cancelled);
    EXPECT_TRUE(run.result.changeTheFolder);
    EXPECT_EQ(run.result.selectedFolder, "D:\\Other");
}

TEST(FolderBrowseForm, RestoreDefaultThenCancelChangesNothing) {
    BrowseRun run;
    std::string afterRestore;
    Browse({[](HWND w) { TypeFolder(w, "D:\\Other"); }, [](HWND w) { Press(w, "Restore Default"); },
            [&afterRestore](HWND w) {
                char text[MAX_PATH] = {};
                GetWindowTextA(Child(w, "EDIT", nullptr), text, sizeof text);
                afterRestore = text;
            },
            [](HWND w) { Press(w, "Cancel"); }},
           run);
    // Restore Default put initText1 back into the edit before Cancel was pressed.
    EXPECT_EQ(afterRestore, "C:\\Program Files\\Sample Tool");
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_FALSE(run.result.changeTheFolder);
}

TEST(FolderBrowseForm, TreeAndDriveListSetTheFolder) {
    BrowseRun run;
    std::string opened, firstFolder, picked, otherRoot, otherDrive, backHome, homeDrive;
    Browse({[&](HWND w) {
                HWND tree = Child(w, WC_TREEVIEWA, nullptr);
                // The first child under the tree's root is the first folder listed.
                HTREEITEM root = TreeView_GetRoot(tree);
                HTREEITEM first = TreeView_GetChild(tree, root);
                char name[MAX_PATH] = {};
                TVITEMA item{};
                item.mask = TVIF_TEXT | TVIF_HANDLE;
                item.hItem = first;
                item.pszText = name;
                // The buffer size in bytes equals its length in characters, because the item is
                // ANSI.
                item.cchTextMax = sizeof name;
                SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
                // The edit starts with initText1, not startFolder.
                opened = Text(Child(w, "EDIT", nullptr));
                firstFolder = name;
                TreeView_SelectItem(tree, first);
                // Selecting a tree item replaces the edit text with that folder under C:\.
                picked = Text(Child(w, "EDIT", nullptr));
            },
            [&](HWND w) {
                // The test relies on a Z: drive being listed, which Wine prefixes provide by
                // default. Picking it puts Z:'s root into the edit.
                ChooseDrive(w, "Z:\\");
                otherRoot = Text(Child(w, "EDIT", nullptr));
                otherDrive = ShownDrive(w);
            },
            [&](HWND w) {
                // Choosing the drive of the installer's folder brings initText1 back, not the root
                // of C:.
                ChooseDrive(w, "C:\\");
                backHome = Text(Child(w, "EDIT", nullptr));
                homeDrive = ShownDrive(w);
            },
            [](HWND w) { Press(w, "OK"); }},
           run);
    EXPECT_EQ(opened, "C:\\Program Files\\Sample Tool");
    ASSERT_FALSE(firstFolder.empty());
    EXPECT_EQ(picked, "C:\\" + firstFolder);
    EXPECT_EQ(otherRoot, "Z:\\");
    EXPECT_EQ(otherDrive, "Z:\\");
    EXPECT_EQ(backHome, "C:\\Program Files\\Sample Tool");
    EXPECT_EQ(homeDrive, "C:\\");
    EXPECT_FALSE(run.result.cancelled);
    EXPECT_EQ(run.result.selectedFolder, "C:\\Program Files\\Sample Tool");
}

} // namespace
} // namespace qvl
