/*
 * Asks a yes-or-no question in a modal window whose size follows its wrapped text. ShowModal first
 * builds the icon, label and two buttons at zero size and sets their fonts. It then measures the
 * label's wrapped height, lets LayoutInstallQuestion place everything, and resizes, centres and
 * runs the window modally. OnCommand and OnQueryUnload set continueSelected_, which ShowModal
 * returns once RunModal ends.
 */
#include "setup/ui/win32/install_question_form.h"

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/mnemonics.h"

namespace qvl::win32 {

namespace {
constexpr int kYesId = IDOK;    // Command1, the default button
constexpr int kNoId = IDCANCEL; // Command2
} // namespace

bool InstallQuestionForm::ShowModal(const InstallQuestionTexts& texts, HWND owner,
                                    const LanguageFont& font) {
    // Reset first, so a reused form, or a window that fails to open, reports No.
    continueSelected_ = false;
    // The layout comes once the label's height is known.
    WindowSpec spec{"InstallQuestion",
                    texts.caption,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    kQuestionWideLabelWidth,
                    3000,
                    owner,
                    LoadIcon(nullptr, IDI_QUESTION)};
    if (!CreateWindowFromSpec(spec)) return false;
    // buttons[0] is the Yes caption and buttons[1] the No caption, in the order they are passed.
    const std::vector<std::string> buttons = WithMnemonics({texts.yes, texts.no}, IsAnsiLeadByte);
    HWND image = AddControl("STATIC", "", WS_VISIBLE | SS_ICON, 0, 0, 0, 480, 480);
    SendMessageA(image, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_QUESTION)), 0);
    HWND label = AddControl("STATIC", texts.label, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                            kQuestionLabelWidth, 240);
    HWND yes = AddControl("BUTTON", buttons[0], WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kYesId,
                          0, 0, 0, 0);
    HWND no = AddControl("BUTTON", buttons[1], WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kNoId, 0, 0,
                         0, 0);
    const HFONT standard = FormFont({L"MS Sans Serif", 10, false, DEFAULT_CHARSET});
    for (HWND control : {label, yes, no})
        SetControlFont(control, standard);
    // Runs after the fixed font, so a language font replaces it; the window itself gets the font
    // too.
    if (font)
        for (HWND control : {label, yes, no, hwnd_})
            font(control);

    const int labelWidth = texts.wide ? kQuestionWideLabelWidth : kQuestionLabelWidth;
    // The label is measured only after every font is set, because a different font wraps to a
    // different height.
    const InstallQuestionLayout layout =
        LayoutInstallQuestion(texts.wide, WrappedTextHeightTwips(label, texts.label, labelWidth));
    for (auto [control, r] : {std::pair{image, layout.image},
                              {label, layout.label},
                              {yes, layout.yes},
                              {no, layout.no}})
        MoveControl(control, r.left, r.top, r.width, r.height);
    // The spec's 3000-twip height is only a starting value; the layout's size replaces it here,
    // and SWP_NOMOVE leaves the position to CentreOnScreen.
    SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixelsX(layout.formWidth),
                 TwipsToPixelsY(layout.formHeight), SWP_NOMOVE | SWP_NOZORDER);
    CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(yes);
    RunModal(*this, owner);
    return continueSelected_;
}

void InstallQuestionForm::OnCommand(int id) {
    // Any other command leaves the form open and the answer unchanged.
    if (id != kYesId && id != kNoId) return;
    continueSelected_ = id == kYesId;
    Unload();
}

bool InstallQuestionForm::OnQueryUnload() {
    // The close box counts as No; returning true lets the window close.
    continueSelected_ = false;
    return true;
}

LRESULT InstallQuestionForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) return FaceColouredStatic(wParam);
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
