#pragma once

// A real top-level window that records the WM_COPYDATA notifications it gets,
// and a message pump that waits for them.
#include <windows.h>

#include <deque>
#include <optional>
#include <string>

namespace pellox::testing {

struct Notification {
    ULONG_PTR code = 0;
    DWORD size = 0;
    bool has_data = false;
    std::string payload;   // the cbData bytes (none for 103)
    char byte_after = '?'; // the byte just past cbData, where the CRC text's zero sits
};

class NotificationWindow {
  public:
    NotificationWindow();
    NotificationWindow(const NotificationWindow&) = delete;
    NotificationWindow& operator=(const NotificationWindow&) = delete;
    ~NotificationWindow();

    HWND handle() const { return window_; }
    // Pumps messages until a notification arrives or the time is up.
    std::optional<Notification> wait(DWORD timeout_ms = 20000);
    // Pumps for a while and reports whether anything arrived.
    bool quiet_for(DWORD ms);

  private:
    static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
    void record(const COPYDATASTRUCT& data);

    HWND window_ = nullptr;
    std::deque<Notification> received_;
};

// Waits for the worker thread of a started operation and closes its handle.
void finish_worker(int result);

} // namespace pellox::testing
