#pragma once
// The dialog keys for the installer's own windows, which are plain windows
// rather than dialogs: what has the focus, as the key rules see it, and the
// push buttons' default look.

#include <windows.h>

#include "setup/ui/dialog_keys.h"

namespace qvl::win32 {

// A control that reads as a text link: Enter follows it and no button looks default meanwhile.
void MarkAsLink(HWND control);

// The control of the window that has the focus.
FocusedControl FocusedChild(HWND window);

// The child with the id when it is shown and enabled, else kNoButton.
int UsableChild(HWND window, int id);

// Enter or Esc on a control: a list opens its entry as on a double-click, anything else is
// clicked (the id alone when the window has no such control, as the dialog manager does).
void PressControl(HWND window, int id);

// An arrow key on a radio button moves to the next one of its group and selects it, as in a
// dialog. True when the focus was on a radio button.
bool MoveInRadioGroup(HWND window, WPARAM arrow);

// WM_NEXTDLGCTL, which the dialog manager sends for a label's access key: the control given
// (lParam non-zero), or the next or previous one in the Tab order, takes the focus.
void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam);

// BS_DEFPUSHBUTTON for the push button with the id, BS_PUSHBUTTON for the other ones.
void ShowDefaultPushButton(HWND window, int id);

} // namespace qvl::win32
