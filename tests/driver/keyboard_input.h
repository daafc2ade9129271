#pragma once
// Keys as a keyboard sends them: through the system's input queue to the
// window in front and its focused control, not as messages posted to a window.

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

namespace qvl::test {

// The control that has the keyboard focus in the window's thread (of any process).
HWND FocusOf(HWND window);
// Brings the window to the front so that keys reach it; false when it does not get there.
bool BringToFront(HWND window);
// Presses and releases a key while the modifiers (VK_MENU, VK_SHIFT, VK_CONTROL) are held.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Types the text key by key, as the keyboard layout makes its characters.
void TypeText(const std::string& text);
// Presses Tab until the control has the focus; false when Tab went round without reaching it.
bool TabTo(HWND window, HWND control, int maxSteps = 30);
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace qvl::test
