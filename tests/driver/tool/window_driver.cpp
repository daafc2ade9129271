// Works the setup program's windows from a script, one step per run, the way
// the e2e tests do (for the demo and the screenshots):
//   window_driver wait  <window title> [<visible control text>]
//   window_driver click <window title> <button text>
//   window_driver uncheck <window title> <check box text>
// Each step waits up to 60 seconds for the window (and the control, or the
// button visible and enabled) and ends with 0, or with 1 when it never came.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "driver/setup_driver.h"

namespace {

using namespace qvl::test;

struct TitleSearch {
    std::string title;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TitleSearch*>(data);
    if (!IsWindowVisible(window) || WindowText(window) != search->title) return TRUE;
    search->found = window;
    return FALSE;
}

HWND TopWindow(const std::string& title) {
    TitleSearch search{title};
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ShowsControl(HWND window, const std::string& text) {
    for (HWND child : Children(window))
        if (IsWindowVisible(child) && WindowText(child) == text) return true;
    return false;
}

// Clears a visible check box; true when there is one.
bool Uncheck(HWND window, const std::string& text) {
    for (HWND child : Children(window))
        if (ClassOf(child) == "Button" && IsWindowVisible(child) && ButtonCaptionIs(child, text)) {
            SendMessageA(child, BM_SETCHECK, BST_UNCHECKED, 0);
            return true;
        }
    return false;
}

bool EnabledButton(HWND window, const std::string& text) {
    // ClickButton finds the same button; it must also take clicks now.
    for (HWND child : Children(window))
        if (ClassOf(child) == "Button" && IsWindowVisible(child) && IsWindowEnabled(child) &&
            ButtonCaptionIs(child, text))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_driver wait|click|uncheck <window title> [<text>]\n");
        return 2;
    }
    const std::string step = argv[1], title = argv[2], text = argc > 3 ? argv[3] : "";
    if (step != "wait" && text.empty()) return 2;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND window = TopWindow(title)) {
            if (step == "wait" && (text.empty() || ShowsControl(window, text))) return 0;
            if (step == "click" && EnabledButton(window, text) && ClickButton(window, text))
                return 0;
            if (step == "uncheck" && Uncheck(window, text)) return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "window_driver: no \"%s\"%s%s\n", title.c_str(),
                 text.empty() ? "" : " with ", text.c_str());
    return 1;
}
