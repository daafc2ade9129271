/*
 * Shows a single notice in a small modal window that cannot be moved: an information icon, a
 * wrapped message, an OK button and two optional check boxes. ShowModal gives an unowned notice a
 * hidden owner, so it gets no task bar button. Load builds the controls and sizes them through
 * LayoutNotice, and RunModal runs until OK or the close box. Both paths record the same
 * NoticeAnswer, which reports only boxes that were shown and left cleared.
 */
#include "setup/ui/win32/notice_form.h"

#include "setup/platform/win32/dll_search_policy.h"
#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/notice_layout.h"
#include "setup/ui/win32/dialog_helpers.h"

namespace qvl::win32 {

namespace {
constexpr int kOkId = IDOK;
constexpr int kKeepLogId = 101;
constexpr int kNotRebootId = 102;
constexpr int kDesignWidth = 7860, kDesignHeight = 3690;
} // namespace

NoticeAnswer NoticeForm::ShowModal(const NoticeContent& content, HWND owner) {
    // Cleared on each call, so an earlier notice's answer never carries over.
    answer_ = {};
    LoadWindowSystemLibraries();
    // An unowned window gets a task bar button; the notice must not have one.
    if (!owner) {
        // A zero-size popup that is never shown; it is kept in hiddenOwner_, and the destructor
        // unloads the notice before this owner goes.
        hiddenOwner_.Reset(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                           GetModuleHandleA(nullptr), nullptr));
        owner = hiddenOwner_.Get();
    }
    Load(content, owner);
    if (!IsOpen()) return answer_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(button_);
    RunModal(*this, owner);
    return answer_;
}

void NoticeForm::Load(const NoticeContent& content, HWND owner) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC");
    WindowSpec spec{"Notice1",
                    content.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kDesignWidth,
                    kDesignHeight,
                    owner,
                    icon};
    if (!CreateWindowFromSpec(spec)) return;
    // Not movable: the system menu loses its Move entry.
    DeleteMenu(GetSystemMenu(hwnd_, FALSE), SC_MOVE, MF_BYCOMMAND);

    image_ = AddControl("STATIC", "", WS_VISIBLE | SS_ICON, 0, 180, 240, 720, 720);
    SendMessageA(image_, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_INFORMATION)),
                 0);
    // The 240-twip height is a placeholder; the layout sets the real one.
    label_ = AddControl("STATIC", content.text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 1080, 240,
                        kNoticeLabelWidth, 240);
    // OK is created hidden and is shown only after the layout has moved it.
    button_ =
        AddControl("BUTTON", content.okText, WS_TABSTOP | BS_DEFPUSHBUTTON, kOkId, 0, 0, 2052, 612);
    keepLog_ = AddControl("BUTTON", content.keepLogText,
                          WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, kKeepLogId, 0, 0, 2292, 732);
    notReboot_ =
        AddControl("BUTTON", content.notRebootText, WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE,
                   kNotRebootId, 0, 0, 2292, 732);

    SetControlFont(label_, FormFont({L"MS Sans Serif", 12, false, DEFAULT_CHARSET}));
    SetControlFont(button_, FormFont({L"MS Sans Serif", 12, true, DEFAULT_CHARSET}));
    if (content.applyLanguageFont) {
        for (HWND control : {label_, keepLog_, notReboot_, button_, hwnd_})
            content.applyLanguageFont(control);
    }

    // LayoutNotice asks for wrapped heights at widths it picks, and each height is measured on
    // label_. The fonts are set first so that the measured heights match what is drawn.
    const NoticeLayout layout = LayoutNotice(content.text, IsAnsiLeadByte, [&](int widthTwips) {
        return LabelHeightTwips(content.text, widthTwips);
    });
    MoveControl(label_, layout.label.left, layout.label.top, layout.label.width,
                layout.label.height);
    for (auto [control, r] : {std::pair{button_, layout.button},
                              {keepLog_, layout.keepLogCheck},
                              {notReboot_, layout.notRebootCheck}})
        MoveControl(control, r.left, r.top, r.width, r.height);
    ShowWindow(button_, SW_SHOW);
    // A hidden box never sets a flag in RecordAnswer, so an offer that was not made keeps its
    // default.
    ShowWindow(keepLog_, content.offerKeepLog ? SW_SHOW : SW_HIDE);
    ShowWindow(notReboot_, content.offerRestartLater ? SW_SHOW : SW_HIDE);
    SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixelsX(layout.formWidth),
                 TwipsToPixelsY(layout.formHeight), SWP_NOMOVE | SWP_NOZORDER);
    CentreOnScreen();
}

// The word-wrapped height the label takes for the whole of its text at a width.
int NoticeForm::LabelHeightTwips(const std::string& text, int widthTwips) const {
    // Measures through label_, so the result follows whatever font label_ has, the language font
    // included.
    return WrappedTextHeightTwips(label_, text, widthTwips);
}

void NoticeForm::RecordAnswer() {
    auto visibleAndCleared = [](HWND box) {
        // For example, a keep-log box that is shown and ticked gives false, one shown and cleared
        // gives true, and a hidden one gives false whatever its state.
        return IsWindowVisible(box) && SendMessageA(box, BM_GETCHECK, 0, 0) != BST_CHECKED;
    };
    if (visibleAndCleared(keepLog_)) answer_.logNotKept = true;
    // Flags are only set and never cleared, so recording the answer again gives the same result.
    if (visibleAndCleared(notReboot_)) answer_.restartNow = true;
}

void NoticeForm::OnCommand(int id) {
    if (id != kOkId) return;
    RecordAnswer();
    Unload();
}

bool NoticeForm::OnQueryUnload() {
    RecordAnswer(); // the close box acts like OK
    return true;
}

LRESULT NoticeForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        // Labels on the form's own face colour.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
