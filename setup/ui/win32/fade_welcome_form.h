#pragma once
// FadeWelcome: the welcome splash. Its Load event runs the first half of
// start-up (owned by the program); the form itself shows the greeting and the
// product name on a fading background, then hands over after 1.5 seconds.

#include <functional>
#include <string>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/welcome_splash.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

class FadeWelcomeForm : public Form {
  public:
    // Creates the (hidden) form with its labels and timers; Timer1 disabled.
    bool Create();

    HWND Greeting() const { return label2_; }
    HWND ProductName() const { return label1_; }
    void SetFontSize(int points, BYTE charset, const std::wstring& fontName);

    void EnableFadeTimer(bool on);
    bool FadeTimerRunning() const { return timer1_; }
    // Shows the splash; Timer1 fades it, Timer2 then calls handOver once.
    void ShowSplash(std::function<void()> handOver);
    void Hide();

  private:
    void OnTimer(UINT_PTR id) override;
    void OnPaint(HDC dc) override;
    bool OnQueryUnload() override { return false; }
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND label1_ = nullptr, label2_ = nullptr;
    bool timer1_ = false;
    SplashFade fade_;
    BrushHandle background_;
    std::function<void()> handOver_;
};

} // namespace qvl::win32
