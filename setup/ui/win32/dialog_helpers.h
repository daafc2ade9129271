#pragma once
// Small pieces the installer's dialogs share.

#include <windows.h>

#include <functional>
#include <string>

namespace qvl::win32 {

// Labels and check boxes drawn on the form's own face colour.
LRESULT FaceColouredStatic(WPARAM dc);

// Gives a control the active language's font when the language needs one.
using LanguageFont = std::function<void(HWND)>;

// Runs window events for a while (the minimum display time).
void WaitWithEvents(DWORD milliseconds);

// Text for a multi-line edit box: every line end as CR LF.
std::string WithCrLf(const std::string& text);

// The height, in twips, that text takes word-wrapped at a width in the control's own font.
int WrappedTextHeightTwips(HWND control, const std::string& text, int widthTwips);

// Adds the roots of the computer's drives (such as C:\) to a combo box.
void FillDriveList(HWND combo);

} // namespace qvl::win32
