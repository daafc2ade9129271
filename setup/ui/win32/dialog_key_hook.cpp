/*
 * Hooks WH_GETMESSAGE on the calling thread so that each message being removed from the queue is
 * first offered to the PreTranslate of its window's top-level form.
 */
#include "setup/ui/win32/dialog_key_hook.h"

#include "setup/ui/win32/form.h"

namespace qvl::win32 {

namespace {

LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        // A control's messages are its form's to take.
        Form* form = msg->hwnd ? Form::OfWindow(GetAncestor(msg->hwnd, GA_ROOT)) : nullptr;
        if (form && form->PreTranslate(*msg)) {
            // A taken message becomes WM_NULL, so the loop that fetched it dispatches nothing.
            msg->message = WM_NULL;
            msg->wParam = msg->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void DialogKeyHook::Install() {
    if (hook_) return;
    hook_ =
        WindowsHook(SetWindowsHookExA(WH_GETMESSAGE, KeyHookProc, nullptr, GetCurrentThreadId()));
}

} // namespace qvl::win32
