/*
 * Helpers shared by the installer's dialogs: static control colours, a timed wait that keeps
 * windows responsive, line-end conversion for edit boxes, wrapped text measurement and the drive
 * list.
 */
#include "setup/ui/win32/dialog_helpers.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/folder_list.h"
#include "setup/ui/win32/form.h"

namespace qvl::win32 {

LRESULT FaceColouredStatic(WPARAM dc) {
    SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void WaitWithEvents(DWORD milliseconds) {
    // The deadline uses the 64-bit tick count. Each pass sleeps until input arrives or the
    // remaining time runs out, then handles what arrived. A wait of zero returns at once.
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        DoEvents();
    }
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A bare LF gets a CR before it, and an existing CR LF is kept: "a\nb\r\nc" becomes
        // "a\r\nb\r\nc".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

int WrappedTextHeightTwips(HWND control, const std::string& text, int widthTwips) {
    const WindowDc dc = DcOf(control);
    const SelectedObject font =
        SelectInto(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    // The width is fixed and the height is zero. DT_CALCRECT only grows bottom to the wrapped
    // height and draws nothing.
    RECT r{0, 0, TwipsToPixelsX(widthTwips), 0};
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return PixelsToTwipsY(r.bottom - r.top);
}

void FillDriveList(HWND combo) {
    char buffer[512] = {};
    const DWORD length = GetLogicalDriveStringsA(sizeof buffer - 1, buffer);
    // Zero means failure, and a length at or above the buffer size means the list did not fit. In
    // both cases the combo box is left unfilled.
    if (length == 0 || length >= sizeof buffer) return;
    // The buffer holds NUL-terminated roots one after another and ends with an empty string.
    for (const char* root = buffer; *root; root += lstrlenA(root) + 1) {
        const std::string drive = DriveRootOf(root);
        if (!drive.empty())
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.c_str()));
    }
}

} // namespace qvl::win32
