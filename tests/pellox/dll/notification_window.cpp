/*
 * Gives tests a top-level window that collects WM_COPYDATA notifications and a way to wait for
 * them. The constructor stores the object's address in the window's user data, so the static
 * procedure can pass each WM_COPYDATA to record, which queues a Notification in arrival order.
 * wait pumps the calling thread's messages until that queue holds something or the deadline
 * passes, then takes the oldest entry. Messages reach a window only through the thread that
 * created it, so wait must run on the constructing thread.
 */
#include "notification_window.h"

namespace pellox::testing {
namespace {
constexpr wchar_t kClassName[] = L"PelloxTestReceiver";
}

NotificationWindow::NotificationWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc); // fails harmlessly when a previous window registered it
    window_ =
        CreateWindowExW(0, kClassName, L"Pellox test receiver", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 320, 200, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NotificationWindow::~NotificationWindow() {
    DestroyWindow(window_);
}

LRESULT CALLBACK NotificationWindow::procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COPYDATA) {
        auto* self = reinterpret_cast<NotificationWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Messages sent while CreateWindowExW runs arrive before the constructor stores the
        // pointer, when the user data still reads null.
        if (self) self->record(*reinterpret_cast<const COPYDATASTRUCT*>(lp));
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void NotificationWindow::record(const COPYDATASTRUCT& data) {
    Notification n;
    n.code = data.dwData;
    n.size = data.cbData;
    n.has_data = data.lpData != nullptr;
    // Payloads of 4096 bytes or more keep only their code and size, with payload left empty.
    if (n.has_data && data.cbData < 4096) {
        const char* bytes = static_cast<const char*>(data.lpData);
        n.payload.assign(bytes, data.cbData);
        // Only the CRC-32 text promises a byte past cbData.
        if (n.code == 6) n.byte_after = bytes[data.cbData];
    }
    received_.push_back(std::move(n));
}

std::optional<Notification> NotificationWindow::wait(DWORD timeout_ms) {
    // With a timeout of 20000 ms at tick 1000, the deadline is 21000.
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    while (received_.empty()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return std::nullopt;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        MSG msg;
        // PeekMessageW also delivers messages sent from other threads or processes, which is how
        // WM_COPYDATA reaches procedure.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    Notification n = std::move(received_.front());
    received_.pop_front();
    return n;
}

bool NotificationWindow::quiet_for(DWORD ms) {
    // A notification that does arrive is consumed and dropped.
    return !wait(ms).has_value();
}

void finish_worker(int result) {
    // Zero or negative results are ignored; a positive one is treated as a thread handle, waited
    // on for up to ten seconds and then closed.
    if (result <= 0) return;
    const HANDLE thread = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(result));
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
}

} // namespace pellox::testing
