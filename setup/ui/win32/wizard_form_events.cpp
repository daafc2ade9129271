// The wizard's events: clicks, keys, the close box, the link's hover colour,
// and the system menu's About entry.

#include "setup/ui/win32/wizard_form.h"

#include <algorithm>
#include <cctype>

#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/folder_browse_form.h"
#include "setup/ui/win32/window_keys.h"
#include "setup/ui/wizard_flow.h"

namespace qvl::win32 {

namespace {
// Control ids start at 400 and follow the Control enum. Button ids start at 450 and follow
// ButtonSlot. OnCommand subtracts these bases to turn an id back into a slot. The eighteen control
// ids end at 417, so the two ranges do not overlap.
constexpr int kFirstControlId = 400;
constexpr int kFirstButtonId = 450;
// OnMessage compares this with the wParam of WM_SYSCOMMAND to catch the system menu's About entry.
constexpr UINT kAboutCommand = 2003;
} // namespace

// Enter arrives as IDOK and is turned into the Finish button's id on the finish page and into
// Next's id elsewhere. It then meets the same visibility check as a click, so Enter on a hidden
// button does nothing. Esc arrives as IDCANCEL and does nothing on the finish page.
void WizardForm::OnCommand(int id) {
    if (id == IDOK)
        id = page_ == WizardPage::Finish ? kFirstButtonId + kFinish : kFirstButtonId + kNext;
    if (id == IDCANCEL) {
        if (page_ != WizardPage::Finish) OnCancel();
        return;
    }
    // Both differences are taken from the same id. For example, id 451 gives 1 against the button
    // base, which is kBack. Id 403 gives -47 against the button base, which matches no button slot
    // and falls through. Against the control base it gives 3, which is kChangeLink.
    const int control = id - kFirstControlId;
    switch (id - kFirstButtonId) {
    case kNext:
        if (IsWindowVisible(buttons_[kNext].Handle())) OnNext();
        return;
    case kBack:
        if (IsWindowVisible(buttons_[kBack].Handle())) ResetObjectsToFirstScreen();
        return;
    // Unlike the other buttons, Cancel is not checked for visibility here; OnCancel and
    // DecideCancel decide whether it does anything.
    case kCancel:
        OnCancel();
        return;
    case kFinish:
        if (IsWindowVisible(buttons_[kFinish].Handle())) OnFinish();
        return;
    default:
        break;
    }
    switch (control) {
    case kChangeLink:
        OnChangeFolder();
        break;
    case kAbout:
        OnAbout();
        break;
    case kAgree:
        OnAgreeChanged(Checked(kAgree));
        break;
    case kDisagree:
        // A cleared Disagree box counts as agreement, so the inverse of its state is passed on.
        OnAgreeChanged(!Checked(kDisagree));
        break;
    default:
        break;
    }
}

bool WizardForm::OnQueryUnload() {
    // The close box is a Cancel click; the window never closes itself this way.
    OnCancel();
    // The window stays open; ending the program goes through setup_.endProgram in OnCancel.
    return false;
}

void WizardForm::OnCancel() {
    // When no cancelAllowed callback is set, cancelling is taken as not allowed.
    const bool allowed = setup_.cancelAllowed && setup_.cancelAllowed();
    switch (DecideCancel(installing_, allowed)) {
    case CancelAction::EndProgram:
        if (setup_.endProgram) setup_.endProgram();
        break;
    case CancelAction::RequestCancel:
        // The host reads this flag through CancelRequested. Cancel is hidden and disabled so the
        // request cannot be made twice, and PumpEvents leaves it disabled once the flag is set.
        cancelRequested_ = true;
        ShowWindow(buttons_[kCancel].Handle(), SW_HIDE);
        EnableWindow(buttons_[kCancel].Handle(), FALSE);
        break;
    case CancelAction::Ignore:
        break;
    }
}

void WizardForm::OnChangeFolder() {
    // The hover colour is cleared and the link repainted, so the link is not left in its hot
    // colour while the modal browser is open.
    linkHot_ = false;
    InvalidateRect(control(kChangeLink), nullptr, TRUE);
    const SetupSettings& s = setup_.settings;
    // The message is shown only when it contains a character other than space, CR or LF.
    if (s.msgOnFolderChange.find_first_not_of(" \r\n") != std::string::npos)
        Notice(s.msgOnFolderChange);
    if (setup_.state.installScope == 2) Notice(kNotAdministratorFolderText);
    FolderBrowseInput input;
    input.initText1 = setup_.install.initText1;
    input.startFolder =
        setup_.browseStartFolder.empty() ? setup_.install.initText1 : setup_.browseStartFolder;
    input.languageBase = setup_.state.languageBase;
    input.message = setup_.message;
    input.showNotice = [this](const std::string& text) { Notice(text); };
    if (setup_.state.languageBase >= 800 && setup_.applyLanguageFont)
        input.applyLanguageFont = [this](HWND c) { setup_.applyLanguageFont(c, 8); };
    FolderBrowseForm browser;
    const FolderBrowseResult result = browser.ShowModal(input, hwnd_);
    // The wizard is brought to the front again once the modal browser returns.
    SetForegroundWindow(hwnd_);
    if (result.cancelled) return;
    // An empty selection, or one made only of spaces, puts initText1 back.
    const bool blank = result.selectedFolder.find_first_not_of(' ') == std::string::npos;
    SetFolder(blank ? setup_.install.initText1 : result.selectedFolder);
}

void WizardForm::OnAbout() {
    SetFocus(buttons_[kNext].Handle());
    Notice(AboutText(setup_.ownVersion, setup_.message));
}

void WizardForm::OnAgreeChanged(bool agreed) {
    // nextLocked_ always follows the agreement state. Next is disabled only in styles that disable
    // a locked Next; in other styles OnNext passes the lock on to DecideNext.
    nextLocked_ = !agreed;
    if (!style_.disablesLockedNext()) return;
    EnableWindow(buttons_[kNext].Handle(), agreed);
    if (agreed) SetFocus(buttons_[kNext].Handle());
}

void WizardForm::OnKeepLogKey() {
    MessageBoxA(hwnd_, KeepLogText(setup_.settings.name).c_str(), kInformationTitle,
                MB_OK | MB_ICONINFORMATION);
    // The flag is set only after the message box has been dismissed.
    setup_.settings.keepLogFile = true;
}

void WizardForm::OnRestorePointKey() {
    MessageBoxA(hwnd_, kRestorePointText, kInformationTitle, MB_OK | MB_ICONINFORMATION);
    setup_.forceRestorePoint = true;
}

void WizardForm::Notice(const std::string& text) {
    // Notices are dropped when no showReport callback is set.
    if (setup_.showReport) setup_.showReport(Report::Notice(text));
}

bool WizardForm::PreTranslate(MSG& msg) {
    // Only messages for the form itself or one of its child windows are handled here.
    if (!IsOpen() || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    // Alt+F11 and Alt+F12 arrive as WM_SYSKEYDOWN because Alt is held. F12 turns on keeping the
    // log; F11 forces a restore point.
    if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_F11 || msg.wParam == VK_F12)) {
        if (msg.wParam == VK_F12)
            OnKeepLogKey();
        else
            OnRestorePointKey();
        return true;
    }
    if (msg.message == WM_SYSCHAR) {
        // Alt + a button's access key clicks it.
        const char letter = static_cast<char>(std::toupper(static_cast<int>(msg.wParam & 0xFF)));
        for (size_t i = 0; i < kButtonCount; ++i) {
            HWND button = buttons_[i].Handle();
            if (letter && buttons_[i].AccessLetter() == letter && IsWindowVisible(button) &&
                IsWindowEnabled(button)) {
                SendMessageA(button, BM_CLICK, 0, 0);
                return true;
            }
        }
    }
    // Any other key is passed to TakeDialogKey, which uses DialogKeyButtons for Enter and Esc.
    return TakeDialogKey(msg);
}

// Enter goes to OK on the finish page and to Next before it; Esc is Cancel while it is shown.
KeyButtons WizardForm::DialogKeyButtons() const {
    const size_t defaultButton = page_ == WizardPage::Finish ? kFinish : kNext;
    auto usable = [this](size_t slot) {
        return UsableChild(hwnd_, kFirstButtonId + static_cast<int>(slot));
    };
    // The finish page offers no Cancel, so Esc does nothing there.
    return {usable(defaultButton), page_ == WizardPage::Finish ? kNoButton : usable(kCancel)};
}

void WizardForm::ShowDefaultButton(int id) {
    // Only the button whose id equals id is marked as the default. An id outside the button range
    // clears the mark on all four buttons.
    for (size_t i = 0; i < kButtonCount; ++i)
        buttons_[i].SetDefault(id == kFirstButtonId + static_cast<int>(i));
}

void WizardForm::DrawChangeLink(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    char text[256] = {};
    // Link text longer than 255 characters is cut short.
    GetWindowTextA(item.hwndItem, text, sizeof text);
    const SelectedObject font =
        SelectInto(dc, reinterpret_cast<HFONT>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, linkHot_ ? RGB(192, 0, 192) : RGB(0, 0, 255));
    RECT r = item.rcItem;
    constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
    // The first call only measures the text. The rectangle is then widened by 2 pixels and
    // heightened by 1, but never past the control, so the focus rectangle hugs the text rather
    // than the whole control.
    DrawTextA(dc, text, -1, &r, kFormat | DT_CALCRECT);
    r.right = std::min(r.right + 2, item.rcItem.right);
    r.bottom = std::min(r.bottom + 1, item.rcItem.bottom);
    DrawTextA(dc, text, -1, &r, kFormat);
    // The focus rectangle is drawn only when the link has the focus and keyboard cues are not
    // hidden.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        SetTextColor(dc, RGB(0, 0, 0));
        DrawFocusRect(dc, &r);
    }
}

LRESULT WizardForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem == control(kChangeLink)) DrawChangeLink(*item);
        for (const XpButton& b : buttons_)
            if (b.Handle() == item->hwndItem) b.Draw(*item);
        // TRUE is returned for every owner-drawn item, whether or not it was the link or one of
        // the buttons.
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ColourOf(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case DM_GETDEFID: {
        const int id = DialogKeyButtons().defaultId;
        // Dialog handling needs DC_HASDEFID in the high word; 0 means there is no default button.
        return id == kNoButton ? 0 : MAKELONG(id, DC_HASDEFID);
    }
    case WM_SETCURSOR: {
        // During an install the wait cursor covers the whole window, and the link's hover state is
        // not tracked.
        if (installing_) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        // The wParam of WM_SETCURSOR is the window under the cursor. The link is repainted only
        // when its hover state changes.
        const bool overLink = reinterpret_cast<HWND>(wParam) == control(kChangeLink);
        if (overLink != linkHot_) {
            linkHot_ = overLink;
            InvalidateRect(control(kChangeLink), nullptr, TRUE);
        }
        if (overLink) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        // Over the form itself every text button's hover state returns to normal.
        if (reinterpret_cast<HWND>(wParam) == hwnd_)
            for (XpButton& b : buttons_)
                b.ClearHot();
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The focus is saved on deactivation. On activation it is restored if that window is
            // still a visible child; otherwise Next gets the focus.
            lastFocus_ = GetFocus();
        } else {
            if (!activated_) {
                // The splash screen is unloaded on the first activation only.
                activated_ = true;
                if (setup_.unloadSplash) setup_.unloadSplash();
            }
            HWND focus = lastFocus_ && IsChild(hwnd_, lastFocus_) && IsWindowVisible(lastFocus_)
                             ? lastFocus_
                             : buttons_[kNext].Handle();
            SetFocus(focus);
        }
        // WM_ACTIVATE is not passed on to Form::OnMessage.
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == kAboutCommand) {
            OnAbout();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // the paint fills everything
    default:
        break;
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
