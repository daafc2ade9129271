/*
 * Runs a modal folder picker made of a drive combo box, a tree view and an edit box, and returns
 * what the user settled on. ShowModal resets result_, Load builds the controls and calls
 * RestoreInstallerFolder, and RunModal pumps messages until OK, Cancel or the close box unloads
 * the window. The tree is filled lazily: ReloadTree inserts only the lines of ListFolders, and
 * LoadBranch adds a node's subfolders when it first expands, marked through the item's lParam.
 * Tree selections, typed text and OK all write result_.selectedFolder, while initFiring_ keeps
 * selections made during a rebuild from counting as the user's.
 */
#include "setup/ui/win32/folder_browse_form.h"

#include "setup/platform/win32/system_comctl32.h"
#include "setup/ui/folder_browse.h"
#include "setup/ui/folder_list.h"
#include "setup/ui/win32/dialog_helpers.h"

namespace qvl::win32 {

namespace {
constexpr int kText1Id = 301, kDrive1Id = 302, kRestoreDefaultId = 303, kTreeId = 304;
// OK and Cancel reuse IDOK and IDCANCEL, so Form's dialog-key handling presses them for Enter and
// Esc.
constexpr int kOkId = IDOK, kCancelId = IDCANCEL;
constexpr int16_t kEnglish = 100;
// Stored in a tree item's lParam once its subfolders are in the tree; LoadBranch returns early on
// it, so each branch is listed at most once.
constexpr LPARAM kBranchLoaded = 1; // the item's folders are in the tree
} // namespace

// result_ is reset to its defaults (cancelled, no change) before Load, so a failed creation or the
// close box returns a cancelled result.
FolderBrowseResult FolderBrowseForm::ShowModal(const FolderBrowseInput& input, HWND owner) {
    input_ = input;
    result_ = {};
    Load(owner);
    if (!IsOpen()) return result_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd_);
    RunModal(*this, owner);
    // RunModal has enabled the owner again on its way out, so it can take the foreground back.
    if (owner) SetForegroundWindow(owner);
    return result_;
}

void FolderBrowseForm::Load(HWND owner) {
    // The tree view class has to be registered with the common controls before WC_TREEVIEWA can be
    // created below.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    comctl32::InitCommonControlsEx(&controls);
    const bool english = input_.languageBase == kEnglish;
    // Caption lookup: the English literal for base kEnglish, otherwise the numbered message from
    // the input's lookup, e.g. text(11, "Cancel") asks for message 11.
    auto text = [&](int number, const char* englishText) {
        return english ? std::string(englishText) : input_.message(number);
    };
    // Outer size in twips: 6300 x 5400 is 420 x 360 pixels at 96 dpi.
    WindowSpec spec{"frmFolderBrowse",
                    text(9, "Choose Folder"),
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                    WS_EX_DLGMODALFRAME,
                    6300,
                    5400,
                    owner,
                    nullptr};
    // On failure hwnd_ stays null, and ShowModal's IsOpen check stops there.
    if (!CreateWindowFromSpec(spec)) return;
    const HFONT font = FormFont({L"Tahoma", 8, false, DEFAULT_CHARSET});
    // Created in the Tab order.
    drive1_ = AddControl("COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                         kDrive1Id, 150, 150, 5880, 2400);
    tree_ = AddControl(WC_TREEVIEWA, "",
                       WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                       kTreeId, 150, 560, 5880, 3300);
    text1_ =
        AddControl("EDIT", input_.initText1, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                   kText1Id, 150, 3980, 5880, 330);
    // Created without WS_VISIBLE; FolderTextChanged shows or hides it from RestoreDefaultShown on
    // the current text and the proposed folder.
    restoreDefault_ = AddControl("BUTTON", text(15, "Restore Default"), WS_TABSTOP | BS_PUSHBUTTON,
                                 kRestoreDefaultId, 150, 4450, 2100, 420);
    HWND ok = AddControl("BUTTON", text(23, "OK"), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                         kOkId, 3300, 4450, 1300, 420);
    HWND cancel = AddControl("BUTTON", text(11, "Cancel"), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             kCancelId, 4730, 4450, 1300, 420);
    // Each control gets the cached Tahoma font first; applyLanguageFont, when set, then has the
    // last word per control.
    for (HWND control : {drive1_, tree_, text1_, restoreDefault_, ok, cancel}) {
        SetControlFont(control, font);
        if (input_.applyLanguageFont) input_.applyLanguageFont(control);
    }
    const int16_t base = input_.languageBase;
    // For these three language bases only the Cancel caption gets 10 points instead of 8.
    if (base == 300 || base == 500 || base == 700)
        SetControlFont(cancel, FormFont({L"Tahoma", 10, false, DEFAULT_CHARSET}));
    // The drive list must be filled first, because RestoreInstallerFolder's ShowDrive looks the
    // start folder's root up among its entries.
    FillDriveList(drive1_);
    RestoreInstallerFolder();
    CentreOnScreen();
    // Focus and a full selection on the folder text, so typing replaces the proposed folder at
    // once.
    SetFocus(text1_);
    SendMessageA(text1_, EM_SETSEL, 0, -1);
}

// The current entry's root, or empty when nothing is selected or the entry would not fit the
// 16-byte buffer; CB_GETLBTEXTLEN excludes the NUL, so a length of 16 or more is refused.
std::string FolderBrowseForm::ShownDrive() const {
    const LRESULT index = SendMessageA(drive1_, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return {};
    char root[16] = {};
    if (SendMessageA(drive1_, CB_GETLBTEXTLEN, index, 0) >= LRESULT(sizeof root)) return {};
    SendMessageA(drive1_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(root));
    return root;
}

void FolderBrowseForm::ShowDrive(const std::string& root) {
    // CB_SETCURSEL sends no change event, so the tree is left as it is.
    const LRESULT index = SendMessageA(drive1_, CB_FINDSTRINGEXACT, WPARAM(-1),
                                       reinterpret_cast<LPARAM>(root.c_str()));
    // An unknown root sends WPARAM(-1), which clears the selection, and ShownDrive then returns
    // empty.
    SendMessageA(drive1_, CB_SETCURSEL, index == CB_ERR ? WPARAM(-1) : WPARAM(index), 0);
    // Records what the list now shows, which DriveChanged returns to when a new drive cannot be
    // read.
    shownDrive_ = ShownDrive();
}

// Drive, then text, then a quiet rebuild: the tree's selection must not overwrite the proposed
// folder text with the start folder.
void FolderBrowseForm::RestoreInstallerFolder() {
    ShowDrive(DriveRootOf(input_.startFolder));
    SetFolderText(input_.initText1);
    ReloadTree(input_.startFolder, true);
}

// Runs only on CBN_SELCHANGE, so only the user's choices reach it, never ShowDrive's moves.
void FolderBrowseForm::DriveChanged() {
    const std::string root = ShownDrive();
    if (root.empty()) return;
    // An unreadable drive brings a notice (English text or message 40) and puts the list back,
    // leaving the tree on the previous drive.
    if (!DriveReadable(root, files_)) {
        if (input_.showNotice)
            input_.showNotice(input_.languageBase == kEnglish ? std::string(kNoDiskText)
                                                              : input_.message(40));
        ShowDrive(shownDrive_); // back to the drive the tree shows
        return;
    }
    shownDrive_ = root;
    // BrowseRoot rebuilds non-quietly at the root, so the tree's selection fills the folder text;
    // RestoreInstaller shows the start folder and proposed text again.
    switch (ChooseDrive(root, input_.startFolder)) {
    case DriveChoice::BrowseRoot:
        ReloadTree(root, false);
        break;
    case DriveChoice::RestoreInstaller:
        RestoreInstallerFolder();
        break;
    }
}

// Items that ReloadTree inserts as open lines are passed loaded, so expanding them later lists
// nothing twice.
HTREEITEM FolderBrowseForm::AddFolderItem(HTREEITEM parent, const std::string& name, bool loaded) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(name.c_str());
    insert.item.lParam = loaded ? kBranchLoaded : 0;
    insert.item.cChildren = 1; // a button until the branch is opened and found empty
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Each open line becomes a child of the previous open line and the new chosen item; other lines go
// under the latest open item. E.g. A(open), B(open), c, d build A > B with c and d under B, and B
// is chosen.
void FolderBrowseForm::ReloadTree(const std::string& folder, bool quiet) {
    // Set before the delete, because deleting, selecting and expanding all send TVN_SELCHANGED,
    // which FolderPicked must ignore until the tree is complete.
    initFiring_ = true;
    SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    const FolderListing listing = ListFolders(folder, files_);
    HTREEITEM parent = TVI_ROOT, chosen = nullptr;
    for (const FolderListLine& line : listing.lines) {
        if (line.open) {
            parent = AddFolderItem(parent, line.text, true);
            chosen = parent;
        } else {
            AddFolderItem(chosen, line.text, false);
        }
    }
    // Walks from the chosen item up through its parents so the whole chain is open; those items
    // carry kBranchLoaded, so the TVN_ITEMEXPANDING this sends adds nothing.
    for (HTREEITEM item = chosen; item;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item))))
        SendMessageA(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    if (chosen) {
        SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(chosen));
        SendMessageA(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(chosen));
    }
    initFiring_ = false;
    // FolderPicked can act only after initFiring_ is cleared; with quiet set it is skipped and the
    // text stays as it was.
    if (!quiet && chosen) FolderPicked(chosen);
}

// Lists the item's subfolders once, then marks it loaded; with no subfolders cChildren becomes 0
// and the expand button goes away.
void FolderBrowseForm::LoadBranch(HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    if (tv.lParam == kBranchLoaded) return;
    const std::vector<std::string> names = Subfolders(ItemPath(item), files_);
    for (const std::string& name : names)
        AddFolderItem(item, name, false);
    tv.mask = TVIF_PARAM | TVIF_CHILDREN | TVIF_HANDLE;
    tv.lParam = kBranchLoaded;
    tv.cChildren = names.empty() ? 0 : 1;
    SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

// Collects texts from the item up to the root, then joins them root first: for B under A, names
// holds B, A, and the path becomes JoinFolder(A, B).
std::string FolderBrowseForm::ItemPath(HTREEITEM item) const {
    std::vector<std::string> names;
    for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageA(
                     tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)))) {
        char name[MAX_PATH] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_HANDLE;
        tv.hItem = item;
        tv.pszText = name;
        tv.cchTextMax = sizeof name;
        SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        names.push_back(name);
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path = path.empty() ? *name : JoinFolder(path, *name);
    return path;
}

// Setting the edit's text fires EN_CHANGE, so FolderTextChanged also runs and updates Restore
// Default.
void FolderBrowseForm::FolderPicked(HTREEITEM item) {
    if (initFiring_ || !item) return;
    const std::string path = ItemPath(item);
    SetWindowTextA(text1_, path.c_str());
    SendMessageA(text1_, EM_SETSEL, 0, -1);
    // DriveToFollow gives a root to move the list to, or empty to leave it; ShowDrive raises no
    // change event, so no rebuild follows.
    const std::string drive = DriveToFollow(path, ShownDrive());
    if (!drive.empty()) ShowDrive(drive);
    result_.selectedFolder = path;
}

std::string FolderBrowseForm::FolderText() const {
    const int length = GetWindowTextLengthA(text1_);
    // One extra character for GetWindowTextA's NUL, trimmed off afterwards; an empty edit gives an
    // empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(text1_, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void FolderBrowseForm::SetFolderText(const std::string& text) {
    SetWindowTextA(text1_, text.c_str());
    SendMessageA(text1_, EM_SETSEL, 0, -1);
}

// Runs on every EN_CHANGE, typed or set in code, so the result follows the edit's text.
void FolderBrowseForm::FolderTextChanged() {
    const std::string text = FolderText();
    ShowWindow(restoreDefault_, RestoreDefaultShown(text, input_.initText1) ? SW_SHOW : SW_HIDE);
    result_.selectedFolder = text;
}

void FolderBrowseForm::OnCommand(int id) {
    switch (id) {
    case kRestoreDefaultId:
        RestoreInstallerFolder();
        SetFocus(text1_);
        break;
    case kOkId: {
        const std::string text = FolderText();
        // A blank text keeps the window open with a notice and leaves result_ unchanged.
        if (FolderTextBlank(text)) {
            if (input_.showNotice) input_.showNotice(kMustSelectFolderText);
            return;
        }
        result_.selectedFolder = text;
        result_.changeTheFolder = true;
        result_.cancelled = false;
        // Destroying the window ends RunModal's loop in ShowModal.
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

// Edit and combo notifications are handled here because Form::OnMessage passes WM_COMMAND on only
// for BN_CLICKED and swallows the rest.
LRESULT FolderBrowseForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == kText1Id && HIWORD(wParam) == EN_CHANGE) {
        FolderTextChanged();
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kDrive1Id && HIWORD(wParam) == CBN_SELCHANGE) {
        DriveChanged();
        return 0;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tree_) {
            // The A and W forms of the notice share their layout but for the text pointer.
            const auto* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
            switch (header->code) {
            case TVN_SELCHANGEDA:
            case TVN_SELCHANGEDW:
                FolderPicked(change->itemNew.hItem);
                return 0;
            case TVN_ITEMEXPANDINGA:
            case TVN_ITEMEXPANDINGW:
                // Only expansion loads a branch; returning FALSE lets the tree view go on, while
                // TRUE would stop it.
                if (change->action & TVE_EXPAND) LoadBranch(change->itemNew.hItem);
                return FALSE;
            default:
                break;
            }
        }
    }
    // Any child that asks through WM_CTLCOLORSTATIC, except the edit, gets the button-face brush
    // and a transparent text background.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) != text1_) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Form::OnMessage(message, wParam, lParam);
}

} // namespace qvl::win32
