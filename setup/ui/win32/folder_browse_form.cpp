#include "setup/ui/win32/folder_browse_form.h"

#include "setup/ui/win32/folder_dialog.h"

namespace qvl::win32 {

namespace {
constexpr int kText1Id = 301, kBrowseId = 302, kOkId = IDOK, kCancelId = IDCANCEL;
constexpr int kRestoreDefaultId = 303;
constexpr int16_t kEnglish = 100;
} // namespace

FolderBrowseResult FolderBrowseForm::ShowModal(const FolderBrowseInput& input, HWND owner) {
    input_ = input;
    result_ = {};
    Load(owner);
    if (!IsOpen()) return result_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    RunModal(*this, owner);
    if (owner) SetForegroundWindow(owner);
    return result_;
}

void FolderBrowseForm::Load(HWND owner) {
    const bool english = input_.languageBase == kEnglish;
    auto text = [&](int number, const char* englishText) {
        return english ? std::string(englishText) : input_.message(number);
    };
    WindowSpec spec{"frmFolderBrowse",
                    text(9, "Choose Folder"),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    6300,
                    2160,
                    owner,
                    nullptr};
    if (!CreateWindowFromSpec(spec)) return;
    const HFONT font = FormFont({L"Tahoma", 8, false, DEFAULT_CHARSET});
    HWND label =
        AddControl("STATIC", input_.message(8), WS_VISIBLE | SS_NOPREFIX, 0, 150, 150, 5000, 260);
    text1_ =
        AddControl("EDIT", input_.initText1, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                   kText1Id, 150, 440, 5250, 330);
    HWND browse = AddControl("BUTTON", "...", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kBrowseId,
                             5480, 420, 520, 370);
    restoreDefault_ = AddControl("BUTTON", text(15, "Restore Default"), WS_TABSTOP | BS_PUSHBUTTON,
                                 kRestoreDefaultId, 150, 1080, 2100, 420);
    HWND ok = AddControl("BUTTON", text(23, "OK"), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                         kOkId, 3300, 1080, 1300, 420);
    HWND cancel = AddControl("BUTTON", text(11, "Cancel"), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             kCancelId, 4700, 1080, 1300, 420);
    for (HWND control : {label, text1_, browse, restoreDefault_, ok, cancel}) {
        SetControlFont(control, font);
        if (input_.applyLanguageFont) input_.applyLanguageFont(control);
    }
    const int16_t base = input_.languageBase;
    if (base == 300 || base == 500 || base == 700)
        SetControlFont(cancel, FormFont({L"Tahoma", 10, false, DEFAULT_CHARSET}));
    CentreOnScreen();
    SetFocus(text1_);
    SendMessageA(text1_, EM_SETSEL, 0, -1);
}

std::string FolderBrowseForm::FolderText() const {
    const int length = GetWindowTextLengthA(text1_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(text1_, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void FolderBrowseForm::SetFolderText(const std::string& text) {
    SetWindowTextA(text1_, text.c_str());
    SetFocus(text1_);
    SendMessageA(text1_, EM_SETSEL, 0, -1);
}

void FolderBrowseForm::FolderTextChanged() {
    const std::string text = FolderText();
    const bool differs = !input_.initText1.empty() && text != input_.initText1;
    ShowWindow(restoreDefault_, differs ? SW_SHOW : SW_HIDE);
    result_.selectedFolder = text;
}

void FolderBrowseForm::OnCommand(int id) {
    switch (id) {
    case kBrowseId: {
        const std::string current = FolderText();
        const std::string start = current.empty() ? input_.startFolder : current;
        if (auto chosen = BrowseForFolder(hwnd_, start, "")) SetFolderText(*chosen);
        break;
    }
    case kRestoreDefaultId:
        SetFolderText(input_.initText1);
        break;
    case kOkId: {
        const std::string text = FolderText();
        if (text.find_first_not_of(' ') == std::string::npos) {
            if (input_.showNotice) input_.showNotice(kMustSelectFolderText);
            return;
        }
        result_.selectedFolder = text;
        result_.changeTheFolder = true;
        result_.cancelled = false;
        Unload();
        break;
    }
    case kCancelId:
        result_.changeTheFolder = false;
        result_.cancelled = true;
        Unload();
        break;
    default:
        break;
    }
}

LRESULT FolderBrowseForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kText1Id && HIWORD(wParam) == EN_CHANGE) {
        FolderTextChanged();
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) != text1_) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
