#pragma once
// The uninstaller's windows: the question before, the progress while it
// works and the notice after, in the language of the uninstall file.

#include "setup/ui/win32/progress_bar.h"
#include "uninstaller/removal_report.h"
#include "uninstaller/removal_runner.h"

#include <windows.h>

#include <string>

namespace qvl::uninstaller::win32 {

namespace message {
inline constexpr int kConfirm = 86;
inline constexpr int kRemoving = 87;
inline constexpr int kRemoved = 88;
inline constexpr int kInUse = 89;
inline constexpr int kRestartNow = 90;
inline constexpr int kUnreadable = 91;
inline constexpr int kKeptFolders = 92;
inline constexpr int kNotRemoved = 93;
inline constexpr int kTitle = 94;
} // namespace message

class Texts {
  public:
    Texts(int languageBase, const std::string& displayName);
    // Message n with the display name in its slot.
    std::wstring Get(int n) const;

  private:
    int languageBase_;
    std::wstring displayName_;
};

std::wstring Wide(const std::string& ansi);

bool Confirm(const Texts& texts);
void ShowUnreadable(const Texts& texts, const std::string& path);
// The notice after the work, over owner (the progress window, when there is one); true when
// the user wants to restart now.
bool ShowResult(const Texts& texts, const RemovalReport& report, bool listKeptFolders,
                bool mayAskRestart, HWND owner);

class ProgressWindow final : public RemovalObserver {
  public:
    explicit ProgressWindow(const Texts& texts);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void Progress(int percent) override;
    HWND Handle() const { return window_; }

  private:
    void ShowPercent(int percent);

    HWND window_ = nullptr;
    qvl::win32::ProgressBar bar_;
};

// Lets waiting window messages run.
void PumpMessages();

} // namespace qvl::uninstaller::win32
