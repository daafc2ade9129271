#pragma once
// Drives setup.exe the way a user or an accessibility tool would: starts it
// in a package folder, finds its windows, reads their texts, clicks buttons,
// and waits for it to end.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qvl::test {

using namespace std::chrono_literals;

// Paths of this build, as Windows paths.
std::string SetupExePath();
std::string BinFile(const std::string& name); // another program or DLL of this build
std::string WorkFolder();                     // a scratch folder for packages made by the tests
std::string TempFolder();                     // the user's temporary folder, where return files go
std::string OwnProgram(); // the running test program, which also plays helper programs

// A package folder with a QVLset.dat of the given lines (CR LF); a fresh
// folder each time. Without definition text, no QVLset.dat is written.
std::string MakePackage(const std::string& name, const std::optional<std::string>& definition);
void WriteTextFile(const std::string& path, const std::string& text);
// Writes the file under another name and then renames it: a reader that polls for the file
// sees nothing or all of it, never a part.
void WriteTextFileWhole(const std::string& path, const std::string& text);
std::optional<std::string> ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);

// Windows are matched by class name or by title, whichever is given.
struct WindowQuery {
    std::string className;
    std::string title;
};

class SetupRun {
  public:
    // Starts setup.exe (or a copy of it at another path) with the package folder as current
    // folder.
    SetupRun(const std::string& packageFolder, const std::string& arguments = "",
             const std::string& program = SetupExePath());
    ~SetupRun();
    SetupRun(const SetupRun&) = delete;
    SetupRun& operator=(const SetupRun&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    DWORD ProcessId() const { return process_.dwProcessId; }

    // A visible top-level window of the process that matches, or nullptr on time-out.
    HWND WaitForWindow(const WindowQuery& query, std::chrono::milliseconds timeout = 20s) const;
    std::vector<HWND> VisibleWindows() const;

    // Exit code, or nothing when it did not end in time.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = 30s) const;

    // Watches the process until it ends (or the time-out) and gives the class and title of
    // every visible window it showed meanwhile; windows cannot be seen once it has ended.
    std::vector<std::string> WindowsShownUntilExit(std::chrono::milliseconds timeout = 30s) const;

  private:
    PROCESS_INFORMATION process_{};
};

std::string WindowText(HWND window);
std::string ClassOf(HWND window);
std::vector<HWND> Children(HWND window);
std::vector<std::string> ChildTexts(HWND window);
// The first child whose text is exactly text, shown or not; nullptr when there is none.
HWND ChildWithText(HWND window, const std::string& text);
// Clicks the visible child button whose text is buttonText (mnemonic marks and the wizard
// styles' arrows aside); false when there is none.
bool ClickButton(HWND window, const std::string& buttonText);
// Clicks the button as soon as the window shows it (a page change or the end of a copy may
// come first); false when it did not appear in time.
bool ClickWhenShown(HWND window, const std::string& buttonText, std::chrono::milliseconds timeout);
// Whether a button's caption reads as buttonText, as ClickButton compares them.
bool ButtonCaptionIs(HWND button, const std::string& buttonText);
// Answers Yes to the Create Folder question that an install into a new folder asks first; false
// when it did not appear in time.
bool ConfirmNewFolder(const SetupRun& run);
// Waits for the wizard or the classic window and presses its Cancel; false when neither
// appeared.
bool CancelInstallerWindow(const SetupRun& run);
// Presses the wizard's Cancel as soon as its progress page shows it enabled (Cancel shown, Next
// not), answering Yes to the upgrade question on the way; false when it never showed.
bool CancelOnTheProgressPage(const SetupRun& run, HWND wizard,
                             std::chrono::milliseconds timeout = 30s);
// For a run that may reach the installer window: waits for the end, and when the wizard or
// the classic window shows meanwhile, cancels it (nothing is installed then).
std::optional<DWORD> WaitForExitCancellingInstaller(const SetupRun& run,
                                                    std::chrono::milliseconds timeout = 30s);
// Waits until a window is gone, e.g. after a click closed it.
bool WaitUntilGone(HWND window, std::chrono::milliseconds timeout = 10s);
// Closes a window from its close box.
void CloseWindow(HWND window);
// Holds a window on the screen for QVL_SCREENSHOT_PAUSE_MS milliseconds (when that variable is
// set), so that a script can take its picture before the driver answers it.
void PauseForScreenshot();

} // namespace qvl::test
