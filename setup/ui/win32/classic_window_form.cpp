/*
 * Win32 form of the classic install window: it creates the controls, leaves each decision to its
 * presenter and applies the ClassicLayout that the presenter returns. Load builds the window,
 * fills the drive list, shows the initial folder and runs the first-activation hook before
 * Activate gives the first layout. RunSilently loads without showing and presses Install Now.
 * listing_ holds the folder list on screen, so list rows map back to paths. The presenter's
 * requests go to the hooks in ClassicWindowSetup.
 */
#include "setup/ui/win32/classic_window_form.h"

#include "setup/ui/win32/dialog_helpers.h"

#include <array>
#include <utility>
#include <vector>

#include "setup/platform/win32/win32_code_page.h"
#include "setup/ui/mnemonics.h"
#include "setup/ui/win32/create_folder_form.h"
#include "setup/ui/win32/disclaimer_form.h"

namespace qvl::win32 {

namespace {

// IDOK and IDCANCEL let Enter and Esc reach Install Now and Cancel through the dialog-key
// handling; the other ids count up from 1001.
enum ControlId : int {
    kInstallNowId = IDOK, // Enter
    kCancelId = IDCANCEL, // Esc
    kRestoreId = 1001,
    kProgramsId,
    kStartMenuId,
    kDesktopId,
    kAllUsersId,
    kCurrentUserId,
    kDriveId,
    kFoldersId,
    kText1Id,
};

// Added to the drive combo's height when it is placed, since a drop-down list's height includes
// its open list.
constexpr int kDriveDropDownTwips = 2400; // the drive list's open part

std::string WindowText(HWND control) {
    const int length = GetWindowTextLengthA(control);
    // One extra byte for the terminating zero that GetWindowTextA writes; it is cut off
    // afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool Checked(HWND box) {
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

ClassicWindowForm::ClassicWindowForm(ClassicWindowSetup setup)
    : setup_(std::move(setup)), files_(setup_.files),
      presenter_({setup_.settings, setup_.run, setup_.install, setup_.items, setup_.previousInstall,
                  setup_.linkScope, setup_.message, IsAnsiLeadByte, files_, setup_.host},
                 *this) {}

ClassicWindowForm::~ClassicWindowForm() {
    // The progress window is closed before the form itself.
    progress_.Unload();
    Unload();
}

void ClassicWindowForm::Show() {
    Load(true);
}

void ClassicWindowForm::RunSilently() {
    Load(false);
    // Install Now runs with whatever Load put in the controls.
    OnInstallNow();
}

void ClassicWindowForm::Load(bool visible) {
    WindowSpec spec{"Install",
                    "",
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                    0,
                    kClassicFormWidth,
                    kClassicFormHeight,
                    nullptr,
                    LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC")};
    // If the window cannot be made, no controls are created.
    if (!CreateWindowFromSpec(spec)) return;
    CreateControls();
    FillDriveList(drive_);
    ShowFolder(setup_.install.initText1);
    if (setup_.onFirstActivation) setup_.onFirstActivation();
    ApplyLayout(presenter_.Activate());
    if (presenter_.ShowAbout()) {
        HMENU menu = GetSystemMenu(hwnd_, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, kAboutCommandId, nullptr);
        AppendMenuA(menu, MF_STRING, kAboutCommandId, kAboutMenuText);
    }
    CentreOnScreen();
    // A silent load stops here, laid out and centred but hidden.
    if (!visible) return;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    SetFocus(installNow_);
}

// Created in reading order, which is the Tab order.
void ClassicWindowForm::CreateControls() {
    constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
    // Boxes are created hidden; ApplyLayout shows the ones the layout asks for.
    constexpr DWORD kBox = WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
    // SS_NOPREFIX keeps an '&' in the title and instructions as written, while the chooser labels
    // get Alt keys.
    title_ = AddControl("STATIC", "", kLabel | SS_NOPREFIX, 0, 0, 0, 0, 0);
    instructions_ = AddControl("STATIC", "", kLabel | SS_NOPREFIX, 0, 0, 0, 0, 0);
    driveLabel_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    drive_ = AddControl("COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                        kDriveId, 0, 0, 0, 0);
    folderLabel_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    folders_ = AddControl("LISTBOX", "",
                          WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                              LBS_NOINTEGRALHEIGHT,
                          kFoldersId, 0, 0, 0, 0);
    selectedLabel_ = AddControl("STATIC", "", kLabel, 0, 0, 0, 0, 0);
    text1_ = AddControl("EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kText1Id,
                        0, 0, 0, 0);
    programs_ = AddControl("BUTTON", "", kBox, kProgramsId, 0, 0, 0, 0);
    startMenu_ = AddControl("BUTTON", "", kBox, kStartMenuId, 0, 0, 0, 0);
    desktop_ = AddControl("BUTTON", "", kBox, kDesktopId, 0, 0, 0, 0);
    // Created hidden; only SetRestoreDefaultsVisible shows it.
    restore_ =
        AddControl("BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, kRestoreId, 0, 0, 0, 0);
    installNow_ = AddControl("BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                             kInstallNowId, 0, 0, 0, 0);
    cancel_ =
        AddControl("BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancelId, 0, 0, 0, 0);
    allUsers_ = AddControl("BUTTON", "", kBox, kAllUsersId, 0, 0, 0, 0);
    currentUser_ = AddControl("BUTTON", "", kBox, kCurrentUserId, 0, 0, 0, 0);
}

void ClassicWindowForm::ApplyLayout(const ClassicLayout& l) {
    SetWindowTextA(hwnd_, l.caption.c_str());
    SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixelsX(l.formWidth), TwipsToPixelsY(l.formHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Alt keys: the buttons first, then the labels of the choosers, then the boxes.
    const std::vector<std::pair<HWND, const ControlView*>> keyed = {
        {installNow_, &l.installNow},   {cancel_, &l.cancel},
        {restore_, &l.restoreDefaults}, {driveLabel_, &l.driveLabel},
        {folderLabel_, &l.folderLabel}, {selectedLabel_, &l.selectedLabel},
        {programs_, &l.programs},       {startMenu_, &l.startMenu},
        {desktop_, &l.desktop},         {allUsers_, &l.allUsers},
        {currentUser_, &l.currentUser},
    };
    std::vector<std::string> captions;
    for (const auto& [control, view] : keyed)
        captions.push_back(view->caption);
    const std::vector<std::string> marked = WithMnemonics(captions, IsAnsiLeadByte);

    // The unkeyed controls are appended after the keyed ones, so for an index below marked.size()
    // the marked caption belongs to the same control. Of the rest only the title and instructions
    // get text, and the combo, list and edit keep theirs.
    std::vector<std::pair<HWND, const ControlView*>> all = keyed;
    all.insert(all.end(), {{title_, &l.programTitle},
                           {instructions_, &l.instructions},
                           {drive_, &l.drive},
                           {folders_, &l.folders},
                           {text1_, &l.text1}});
    for (size_t i = 0; i < all.size(); ++i) {
        auto [control, view] = all[i];
        const TwipRect& r = view->rect;
        const int height = control == drive_ ? r.height + kDriveDropDownTwips : r.height;
        MoveControl(control, r.left, r.top, r.width, height);
        if (i < marked.size())
            SetWindowTextA(control, marked[i].c_str());
        else if (control == title_ || control == instructions_)
            SetWindowTextA(control, view->caption.c_str());
        // Each control gets MS Sans Serif at the layout's size; the language hook may then replace
        // it.
        SetControlFont(control,
                       FormFont({L"MS Sans Serif", view->points, view->bold, DEFAULT_CHARSET}));
        if (l.adaptLanguageFonts && setup_.languageFont) setup_.languageFont(control);
        EnableWindow(control, view->enabled ? TRUE : FALSE);
    }
    // Only the five boxes take visibility and check state from the layout.
    for (auto [box, view] : {std::pair{programs_, &l.programs},
                             {startMenu_, &l.startMenu},
                             {desktop_, &l.desktop},
                             {allUsers_, &l.allUsers},
                             {currentUser_, &l.currentUser}}) {
        ShowWindow(box, view->visible ? SW_SHOW : SW_HIDE);
        SendMessageA(box, BM_SETCHECK, view->checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    SendMessageA(text1_, EM_SETREADONLY, l.text1Locked ? TRUE : FALSE, 0);
    // Kept for OnPaint, which redraws the frame after the invalidate below.
    frame_ = l.frame.rect;
    // Set before the call below, so a layout that hides Restore Defaults hides it at once even if
    // it was showing.
    hideRestore_ = l.hideRestoreDefaults;
    SetRestoreDefaultsVisible(restoreVisible_);
    if (l.showPreviousFolder) ShowFolder(setup_.previousInstall.previousFolder);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Shape1: the etched frame around the folder choosers.
void ClassicWindowForm::OnPaint(HDC dc) {
    RECT r{TwipsToPixelsX(frame_.left), TwipsToPixelsY(frame_.top),
           TwipsToPixelsX(frame_.left + frame_.width), TwipsToPixelsY(frame_.top + frame_.height)};
    DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
}

void ClassicWindowForm::ShowFolder(const std::string& folder) {
    const std::string root = DriveRootOf(folder);
    // The drive root is matched by exact text; no match clears the selection.
    const LRESULT index = SendMessageA(drive_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(root.c_str()));
    SendMessageA(drive_, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : index, 0);
    ShowWindow(folders_, SW_SHOW);
    SetFolderList(folder);
    SetText1(folder);
}

void ClassicWindowForm::SetFolderList(const std::string& folder) {
    listing_ = ListFolders(folder, files_);
    // Redraw is off while the list is refilled, so it paints once.
    SendMessageA(folders_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(folders_, LB_RESETCONTENT, 0, 0);
    for (const FolderListLine& line : listing_.lines) {
        // Three blanks per depth indent the tree; depth 2 gets six.
        const std::string shown = std::string(static_cast<size_t>(line.depth) * 3, ' ') + line.text;
        SendMessageA(folders_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessageA(folders_, LB_SETCURSEL, static_cast<WPARAM>(listing_.chosen), 0);
    SendMessageA(folders_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(folders_, nullptr, TRUE);
}

void ClassicWindowForm::SetText1(const std::string& text) {
    SetWindowTextA(text1_, text.c_str()); // its Change event runs as if typed
}

std::string ClassicWindowForm::Text1() const {
    return WindowText(text1_);
}

void ClassicWindowForm::SetRestoreDefaultsVisible(bool visible) {
    restoreVisible_ = visible && !hideRestore_;
    ShowWindow(restore_, restoreVisible_ ? SW_SHOW : SW_HIDE);
}

void ClassicWindowForm::OnDriveChange() {
    const LRESULT index = SendMessageA(drive_, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return;
    char root[8] = {};
    // The text and its terminator must fit root[8]; a longer entry is ignored.
    if (SendMessageA(drive_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= 8) return;
    SendMessageA(drive_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(root));
    // An unreadable drive hides the folder list, empties the text and shows a notice, while the
    // combo keeps that drive selected.
    if (!DriveReadable(root, files_)) {
        ShowWindow(folders_, SW_HIDE);
        SetText1("");
        ShowNotice(Report::Notice(kNoDiskText));
        return;
    }
    ShowWindow(folders_, SW_SHOW);
    SetFolderList(root);
    SetText1(root);
}

void ClassicWindowForm::OnFolderPicked() {
    const LRESULT index = SendMessageA(folders_, LB_GETCURSEL, 0, 0);
    // LB_ERR is negative, so with no selection it returns here.
    if (index < 0 || static_cast<size_t>(index) >= listing_.lines.size()) return;
    const std::string path = listing_.lines[static_cast<size_t>(index)].path;
    SetFolderList(path);
    SetText1(path); // the list's path alone: no product folder is added
}

void ClassicWindowForm::OnRestoreDefaults() {
    // If the presenter refuses, nothing is reset.
    if (!presenter_.RestoreDefaults()) return;
    ResetToInitialFolder();
}

void ClassicWindowForm::ResetToInitialFolder() {
    // Lifts any lock a layout put on the choosers before showing the initial folder; the final
    // ApplyLayout may lock them again.
    for (HWND control : {drive_, folders_})
        EnableWindow(control, TRUE);
    SendMessageA(text1_, EM_SETREADONLY, FALSE, 0);
    ShowFolder(presenter_.InitText1());
    SetRestoreDefaultsVisible(false);
    ApplyLayout(presenter_.SetCaptionsandOptions());
}

void ClassicWindowForm::OnInstallNow() {
    ClassicChoice choice;
    choice.text1 = Text1();
    choice.boxes.programs = Checked(programs_);
    choice.boxes.startMenu = Checked(startMenu_);
    choice.boxes.desktop = Checked(desktop_);
    choice.allUsersChecked = Checked(allUsers_);
    choice.currentUserChecked = Checked(currentUser_);
    // StartOver puts the window back at the initial folder for another try.
    if (presenter_.InstallNow(choice) == InstallNowEnd::StartOver) ResetToInitialFolder();
}

LanguageFont ClassicWindowForm::LanguageFontIfNeeded() const {
    const int16_t base = setup_.run.languageBase;
    // Only language bases 800 to 1200 pass the font hook to the create-folder dialog; the
    // disclaimer and progress windows always get it.
    return base >= 800 && base <= 1200 ? setup_.languageFont : LanguageFont{};
}

void ClassicWindowForm::OnCommand(int id) {
    switch (id) {
    case kInstallNowId:
        OnInstallNow();
        break;
    case kCancelId:
        presenter_.Cancel();
        break;
    case kRestoreId:
        OnRestoreDefaults();
        break;
    case kProgramsId:
    case kStartMenuId:
    case kDesktopId:
    case kAllUsersId:
    case kCurrentUserId: {
        HWND box = GetDlgItem(hwnd_, id);
        // The presenter is told whether the clicked box is visible, and if it answers true Restore
        // Defaults is shown.
        if (presenter_.CheckBoxClicked(IsWindowVisible(box) != FALSE))
            SetRestoreDefaultsVisible(true);
        break;
    }
    default:
        break;
    }
}

bool ClassicWindowForm::OnQueryUnload() {
    presenter_.Cancel(); // the close box acts as Cancel, and is ignored while installing
    // Returning false keeps the window open once the presenter's Cancel has run.
    return false;
}

LRESULT ClassicWindowForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Each edit change goes to the presenter, which decides whether Restore Defaults appears.
        if (id == kText1Id && code == EN_CHANGE) {
            if (presenter_.Text1Changed(Text1())) SetRestoreDefaultsVisible(true);
            return 0;
        }
        if (id == kText1Id && code == EN_SETFOCUS) {
            // On focus the list is refilled from the chosen row's path, or from the typed text
            // when no row is chosen.
            SetFolderList(listing_.chosen >= 0
                              ? listing_.lines[static_cast<size_t>(listing_.chosen)].path
                              : Text1());
            return 0;
        }
        if (id == kDriveId && code == CBN_SELCHANGE) {
            OnDriveChange();
            return 0;
        }
        if (id == kFoldersId && code == LBN_DBLCLK) {
            OnFolderPicked();
            return 0;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        // A read-only edit also sends WM_CTLCOLORSTATIC; passing it on keeps its own background
        // while labels get the face colour.
        if (reinterpret_cast<HWND>(lParam) == text1_) break; // a locked text keeps its page
        return FaceColouredStatic(wParam);
    case WM_SYSCOMMAND:
        if (wParam == kAboutCommandId) {
            presenter_.About();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // The wait cursor covers the whole window while an install runs.
        if (setup_.install.doingTheInstall) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return Form::OnMessage(message, wParam, lParam);
}

bool ClassicWindowForm::PreTranslate(MSG& msg) {
    // Messages of other windows are left to their owners.
    if (!IsOpen() || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    // Alt+F12 and Alt+F11 come as WM_SYSKEYDOWN and are used up here, before the dialog-key
    // handling.
    if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_F12 || msg.wParam == VK_F11)) {
        if (msg.wParam == VK_F12)
            presenter_.AltF12();
        else
            presenter_.AltF11();
        return true;
    }
    return TakeDialogKey(msg);
}

// The presenter's requests.

void ClassicWindowForm::ShowNotice(const Report& report) {
    // This and the requests below go to their hook in ClassicWindowSetup and do nothing when that
    // hook is empty.
    if (setup_.showNotice) setup_.showNotice(report);
}

void ClassicWindowForm::ShowInformation(const std::string& text) {
    MessageBoxA(hwnd_, text.c_str(), kInformationTitle, MB_OK | MB_ICONINFORMATION);
}

bool ClassicWindowForm::ShowDisclaimer(const DisclaimerView& view) {
    DisclaimerForm form;
    return form.ShowModal(view, hwnd_, setup_.languageFont);
}

bool ClassicWindowForm::AskCreateFolder(const CreateFolderView& view) {
    CreateFolderForm form;
    return form.ShowModal(view, hwnd_, LanguageFontIfNeeded());
}

void ClassicWindowForm::ShowProgress(const InstallMessageView& view) {
    progress_.Show(view, hwnd_, setup_.languageFont);
    // Pumping events lets the progress window paint before the install goes on.
    DoEvents();
}

void ClassicWindowForm::CloseProgress() {
    progress_.Unload();
}

void ClassicWindowForm::PumpEvents() {
    DoEvents();
}

void ClassicWindowForm::Wait(int milliseconds) {
    WaitWithEvents(static_cast<DWORD>(milliseconds));
}

double ClassicWindowForm::SecondsNow() {
    // Seconds since system start; GetTickCount64 does not wrap as GetTickCount does.
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

void ClassicWindowForm::CheckAlreadyInstalled() {
    if (setup_.checkAlreadyInstalled) setup_.checkAlreadyInstalled();
}

void ClassicWindowForm::ForceRestorePoint() {
    if (setup_.forceRestorePoint) setup_.forceRestorePoint();
}

void ClassicWindowForm::RemoveLog() {
    if (setup_.removeLog) setup_.removeLog();
}

void ClassicWindowForm::EndProgram() {
    if (setup_.endProgram) setup_.endProgram();
}

void ClassicWindowForm::Installed() {
    if (setup_.onInstalled) setup_.onInstalled();
}

} // namespace qvl::win32
