/*
 * Implements the setup.exe driver. Paths come from the build's QVL_BIN_DIR and QVL_WORK_DIR, and
 * files from plain file and Win32 calls. A SetupRun owns the started process's handle, and every
 * window lookup filters the top-level windows by that process id. The usual order is to construct
 * a SetupRun, wait for a window, click its buttons (posted, so asynchronous), then wait for the
 * exit. The waiting helpers poll against a steady_clock deadline rather than blocking on window
 * events.
 */
#include "driver/setup_driver.h"
#include "driver/machine_state.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace qvl::test {

std::string SetupExePath() {
    return std::string(QVL_BIN_DIR) + "\\setup.exe";
}
std::string BinFile(const std::string& name) {
    return std::string(QVL_BIN_DIR) + "\\" + name;
}
std::string WorkFolder() {
    return QVL_WORK_DIR;
}

// GetTempPathA returns the folder with a trailing backslash, and n is its length. The backslash is
// dropped so that callers can append "\\name". When the call fails, n is 0 and the result is
// empty.
std::string TempFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetTempPathA(MAX_PATH, path);
    std::string folder(path, n);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::string OwnProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The process id plus a counter that only grows makes each name unique within one run; for
// example, the third package of process 4312 named "music" is "music-4312-3".
std::string MakePackage(const std::string& name, const std::optional<std::string>& definition) {
    static int counter = 0;
    const std::string folder = WorkFolder() + "\\" + name + "-" +
                               std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(++counter);
    RemoveTree(folder); // process ids come round again between runs
    CreateDirectoryA(folder.c_str(), nullptr);
    if (definition) WriteTextFile(folder + "\\QVLset.dat", *definition);
    return folder;
}

// Binary mode writes CR LF exactly as given instead of doubling the CR, and trunc replaces any
// older content. Failures to open or write are silent.
void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void WriteTextFileWhole(const std::string& path, const std::string& text) {
    const std::string partial = path + ".partial";
    WriteTextFile(partial, text);
    MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Only a file that cannot be opened gives nullopt; an existing empty file gives an empty string.
std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveFile(const std::string& path) {
    DeleteFileA(path.c_str());
}

// The program path is quoted so that a path with blanks is not split at its first blank.
// CreateProcessA needs a writable buffer, hence commandLine.data().
SetupRun::SetupRun(const std::string& packageFolder, const std::string& arguments,
                   const std::string& program) {
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // On failure process_ is zeroed, so Started() is false and the destructor does nothing. On
    // success the thread handle is closed at once, because only the process handle is used later.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        packageFolder.c_str(), &startup, &process_))
        process_ = {};
    else
        CloseHandle(process_.hThread);
}

// A process still running (a zero wait gives WAIT_TIMEOUT) is terminated with exit code 1, and the
// destructor waits up to 5 s for it to end before closing the handle.
SetupRun::~SetupRun() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hProcess);
}

namespace {
// Carries the process id in and the matches out through EnumWindows' single LPARAM.
struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, so every visible top-level window of the process is
// collected, not just the first.
BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window)) search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    return TRUE;
}
} // namespace

// Only top-level windows are seen here; dialogs' controls are reached through Children.
std::vector<HWND> SetupRun::VisibleWindows() const {
    WindowSearch search{process_.dwProcessId, {}};
    EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// An empty query matches the first visible window. The 50 ms wait on the process handle paces the
// polling and also stops it early once the process has ended. Being a do-while, a 0 ms timeout
// still checks once.
HWND SetupRun::WaitForWindow(const WindowQuery& query, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (HWND window : VisibleWindows()) {
            if (!query.className.empty() && ClassOf(window) != query.className) continue;
            if (!query.title.empty() && WindowText(window) != query.title) continue;
            return window;
        }
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) break;
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

std::optional<DWORD> SetupRun::WaitForExit(std::chrono::milliseconds timeout) const {
    if (!process_.hProcess) return std::nullopt;
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) !=
        WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// Each entry reads like `#32770 "Create Folder?"` (class, then quoted title). Duplicates are
// skipped, so the list keeps the order in which windows first appeared.
std::vector<std::string> SetupRun::WindowsShownUntilExit(std::chrono::milliseconds timeout) const {
    std::vector<std::string> shown;
    if (!process_.hProcess) return shown;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (HWND window : VisibleWindows()) {
            const std::string seen = ClassOf(window) + " \"" + WindowText(window) + "\"";
            if (std::find(shown.begin(), shown.end(), seen) == shown.end()) shown.push_back(seen);
        }
        if (WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) break;
    } while (std::chrono::steady_clock::now() < deadline);
    return shown;
}

// The buffer caps the text at 4095 characters plus its terminator; n is the number of characters
// copied.
std::string WindowText(HWND window) {
    char text[4096] = {};
    // WM_GETTEXT reaches controls of another process, unlike GetWindowText.
    const LRESULT n = SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return std::string(text, static_cast<size_t>(n));
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    const int n = GetClassNameA(window, name, sizeof name);
    return std::string(name, static_cast<size_t>(n));
}

std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<std::string> ChildTexts(HWND window) {
    std::vector<std::string> texts;
    for (HWND child : Children(window))
        texts.push_back(WindowText(child));
    return texts;
}

// A caption as the user reads it: its mnemonic marks ("&") left out, and the
// arrows and blanks that some wizard styles put around a word ("< Back", "Next ->", "OK  ").
std::string ReadableCaption(std::string caption) {
    std::erase(caption, '&');
    // The blanks, arrows and dashes are trimmed from both ends only. For example, "< &Back" loses
    // its "&" and becomes "< Back", then "Back", and "Next ->" becomes "Next". A caption made only
    // of such marks is returned as it stands.
    const size_t first = caption.find_first_not_of(" <->");
    if (first == std::string::npos) return caption;
    return caption.substr(first, caption.find_last_not_of(" <->") - first + 1);
}

HWND ChildWithText(HWND window, const std::string& text) {
    for (HWND child : Children(window))
        if (WindowText(child) == text) return child;
    return nullptr;
}

bool ButtonCaptionIs(HWND button, const std::string& buttonText) {
    return ReadableCaption(WindowText(button)) == ReadableCaption(buttonText);
}

// Only the first matching button is clicked. PostMessageA returns before the button handles the
// click, so true means the click was sent, not that it has taken effect.
bool ClickButton(HWND window, const std::string& buttonText) {
    for (HWND child : Children(window)) {
        if (ClassOf(child) == "Button" && IsWindowVisible(child) &&
            ButtonCaptionIs(child, buttonText)) {
            PostMessageA(child, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

bool ConfirmNewFolder(const SetupRun& run) {
    HWND question = run.WaitForWindow({"", "Create Folder?"});
    return question && ClickButton(question, "Yes");
}

// The wizard gets the default 20 s to appear; the classic "Install" window gets only 2 s more
// after that.
bool CancelInstallerWindow(const SetupRun& run) {
    HWND window = run.WaitForWindow({"frmWizard1", ""});
    if (!window) window = run.WaitForWindow({"Install", ""}, 2s);
    return window && ClickButton(window, "Cancel");
}

// Each round gives the process 200 ms to end, then checks each installer window class once (0 ms)
// and presses Cancel on any that shows. The last WaitForExit(0ms) catches an exit that came right
// at the deadline.
std::optional<DWORD> WaitForExitCancellingInstaller(const SetupRun& run,
                                                    std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto code = run.WaitForExit(200ms)) return code;
        for (const char* className : {"frmWizard1", "Install"})
            if (HWND window = run.WaitForWindow({className, ""}, 0ms))
                ClickButton(window, "Cancel");
    }
    return run.WaitForExit(0ms);
}

// The button is tried at least once, even with a zero timeout, then every 50 ms.
bool ClickWhenShown(HWND window, const std::string& buttonText, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ClickButton(window, buttonText)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(50);
    }
    return true;
}

// A window that is hidden but still exists also counts as gone.
bool WaitUntilGone(HWND window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(20);
    }
    return true;
}

void CloseWindow(HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// The value is read as decimal milliseconds. An unset variable returns at once. A value too long
// for the buffer leaves it empty, and a non-number parses as 0, so either sleeps 0 ms.
void PauseForScreenshot() {
    char text[16] = {};
    if (GetEnvironmentVariableA("QVL_SCREENSHOT_PAUSE_MS", text, sizeof text) == 0) return;
    Sleep(static_cast<DWORD>(std::strtoul(text, nullptr, 10)));
}

bool CancelOnTheProgressPage(const SetupRun& run, HWND wizard, std::chrono::milliseconds timeout) {
    auto shownButton = [wizard](const char* caption) -> HWND {
        for (HWND child : Children(wizard))
            if (ClassOf(child) == "Button" && IsWindowVisible(child) &&
                ButtonCaptionIs(child, caption))
                return child;
        return nullptr;
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 5 ms. Each pass first answers Yes to an upgrade question so that the wizard can
    // go on to the progress page.
    while (std::chrono::steady_clock::now() < deadline) {
        if (HWND question = run.WaitForWindow({"InstallQuestion", ""}, 0ms))
            ClickButton(question, "Yes");
        HWND cancel = shownButton("Cancel");
        // A visible Next means the wizard is still on a page before the progress page, so Cancel
        // is pressed only when it is enabled and Next is absent.
        if (cancel && IsWindowEnabled(cancel) && !shownButton("Next")) {
            PostMessageA(cancel, BM_CLICK, 0, 0);
            return true;
        }
        Sleep(5);
    }
    return false;
}

} // namespace qvl::test
