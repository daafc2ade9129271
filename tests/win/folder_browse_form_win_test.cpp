// The folder selection window, worked from a timer while it runs modally: a blank folder is
// refused with its notice, Restore Default shows only for a changed folder, OK hands the text
// back and Cancel changes nothing.

#include "setup/ui/win32/folder_browse_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Steps run one per timer tick against the open window.
std::vector<std::function<void(HWND)>>* steps = nullptr;
size_t nextStep = 0;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = FindWindowA("frmFolderBrowse", nullptr);
    if (!window || !steps || nextStep >= steps->size()) return;
    (*steps)[nextStep++](window);
}

HWND Child(HWND window, const char* windowClass, const char* text) {
    return FindWindowExA(window, nullptr, windowClass, text);
}

void TypeFolder(HWND window, const char* text) {
    SetWindowTextA(Child(window, "EDIT", nullptr), text);
}

void Press(HWND window, const char* caption) {
    SendMessageA(Child(window, "BUTTON", caption), BM_CLICK, 0, 0);
}

struct BrowseRun {
    win32::FolderBrowseResult result;
    std::vector<std::string> notices;
    std::vector<bool> restoreShown;
};

void Browse(std::vector<std::function<void(HWND)>> script, BrowseRun& run) {
    win32::FolderBrowseInput input;
    input.initText1 = "C:\\Program Files\\Sample Tool";
    input.startFolder = "C:\\";
    input.message = [](int n) { return "m" + std::to_string(n); };
    input.showNotice = [&run](const std::string& text) { run.notices.push_back(text); };
    steps = &script;
    nextStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, RunStep);
    win32::FolderBrowseForm form;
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
    Browse({restoreShown, [](HWND w) { TypeFolder(w, "   "); }, [](HWND w) { Press(w, "OK"); },
            [](HWND w) { TypeFolder(w, "D:\\Other"); }, restoreShown,
            [](HWND w) { Press(w, "OK"); }},
           run);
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
    EXPECT_EQ(afterRestore, "C:\\Program Files\\Sample Tool");
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_FALSE(run.result.changeTheFolder);
}

} // namespace
} // namespace qvl
