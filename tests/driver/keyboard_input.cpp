/*
 * Sends synthesized keystrokes through SendInput, so they reach whichever window is in front and
 * its focused control. BringToFront has to succeed before the keys reach the intended window.
 * PressKey is the one sender: TypeText maps each character to a key and a shift state, and TabTo
 * presses Tab while FocusOf reads the focus of the target window's thread. WaitUntil polls a
 * condition every 20 ms until a deadline.
 */
#include "driver/keyboard_input.h"

#include <vector>

namespace qvl::test {

namespace {

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // Both the virtual key and its scan code are filled in, so the receiver sees the same key
    // either way it reads it.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The receiving program takes its time between keys, as a typist would give it.
constexpr DWORD kKeyPauseMs = 40;

} // namespace

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool BringToFront(HWND window) {
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    return WaitUntil([window] { return GetForegroundWindow() == window; }, std::chrono::seconds(5));
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(KeyInput(modifier, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    // Modifiers are released in the reverse of their press order. For {VK_CONTROL, VK_SHIFT} the
    // events are Ctrl down, Shift down, key down, key up, Shift up, Ctrl up.
    for (auto m = modifiers.end(); m != modifiers.begin();)
        inputs.push_back(KeyInput(*--m, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(kKeyPauseMs);
}

void TypeText(const std::string& text) {
    for (const char c : text) {
        const SHORT scan = VkKeyScanA(c);
        // VkKeyScanA returns the virtual key in its low byte and the shift state in its high byte;
        // bit 0 of the high byte means Shift is needed.
        const WORD key = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            PressKey(key, {VK_SHIFT});
        else
            PressKey(key);
    }
}

bool TabTo(HWND window, HWND control, int maxSteps) {
    for (int step = 0; step < maxSteps; ++step) {
        HWND before = FocusOf(window);
        if (before == control) return true;
        PressKey(VK_TAB);
        // Waits up to 2 s for the focus to move. If it does not move, the next step presses Tab
        // again anyway.
        WaitUntil([&] { return FocusOf(window) != before; }, std::chrono::seconds(2));
    }
    return FocusOf(window) == control;
}

// Checks the condition before every sleep, so a condition that is already true returns at once
// without waiting.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(20);
    }
    return true;
}

} // namespace qvl::test
