/*
 * Lets plain windows behave like dialogs at the keyboard. It reports what kind of control holds
 * the focus, presses controls for Enter and Esc, moves among radio buttons and along the Tab
 * order, and keeps the default push button's look in step. Controls are told apart by their window
 * class name, compared without regard to case. Text links are recognised by a window property that
 * MarkAsLink sets and FocusedChild reads.
 */
#include "setup/ui/win32/window_keys.h"

#include <string>

namespace qvl::win32 {

namespace {

constexpr const char* kLinkProperty = "QVL.Link";

std::string ClassOf(HWND window) {
    char name[64] = {};
    // On failure GetClassNameA returns 0 and the name comes back empty, matching no class. Names
    // longer than the buffer are cut.
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, static_cast<size_t>(length > 0 ? length : 0));
}

bool IsClass(HWND window, const char* name) {
    // Case-insensitive, so controls created as "BUTTON" match "Button".
    return lstrcmpiA(ClassOf(window).c_str(), name) == 0;
}

LONG_PTR StyleOf(HWND window) {
    return GetWindowLongPtrA(window, GWL_STYLE);
}

bool IsPushLike(HWND button) {
    const LONG_PTR type = StyleOf(button) & BS_TYPEMASK;
    // Owner-drawn buttons count as push buttons. A link, which may also be owner-drawn, is sorted
    // out earlier by its property.
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

BOOL CALLBACK SetPushStyle(HWND child, LPARAM id) {
    if (!IsClass(child, "Button")) return TRUE;
    const LONG_PTR style = StyleOf(child);
    const LONG_PTR type = style & BS_TYPEMASK;
    // Owner-drawn and other button types are left alone, since BM_SETSTYLE would replace their
    // type.
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return TRUE;
    const LONG_PTR wanted = GetDlgCtrlID(child) == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Skipped when already of the wanted type, sparing a redraw. Only the low word carries button
    // styles; the other bits stay and only the type changes.
    if (type != wanted)
        SendMessageA(child, BM_SETSTYLE,
                     static_cast<WPARAM>((style & 0xFFFF & ~BS_TYPEMASK) | wanted), TRUE);
    return TRUE;
}

} // namespace

void MarkAsLink(HWND control) {
    // Any non-null value marks the control; GetPropA is only tested for presence.
    SetPropA(control, kLinkProperty, reinterpret_cast<HANDLE>(1));
}

FocusedControl FocusedChild(HWND window) {
    HWND focus = GetFocus();
    // No result when the focus lies outside the window or is on the window itself.
    if (!focus || focus == window || !IsChild(window, focus)) return {};
    // The parts of a combined control (a drop-down list's own edit) count as the control.
    HWND parent = GetParent(focus);
    if (parent && parent != window && IsClass(parent, "ComboBox")) focus = parent;
    const int id = GetDlgCtrlID(focus);
    // Checked before the class, so a link made from an owner-drawn button does not read as a push
    // button.
    if (GetPropA(focus, kLinkProperty)) return {FocusKind::Link, id};
    if (IsClass(focus, "Button"))
        return {IsPushLike(focus) ? FocusKind::PushButton : FocusKind::Other, id};
    if (IsClass(focus, "ListBox")) return {FocusKind::List, id};
    // A closed drop-down list counts as Other; only an open one is OpenList.
    if (IsClass(focus, "ComboBox") && SendMessageA(focus, CB_GETDROPPEDSTATE, 0, 0))
        return {FocusKind::OpenList, id};
    return {FocusKind::Other, id};
}

int UsableChild(HWND window, int id) {
    HWND child = GetDlgItem(window, id);
    return child && IsWindowVisible(child) && IsWindowEnabled(child) ? id : kNoButton;
}

void PressControl(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    // When no control has the id, BN_CLICKED is sent with a null handle.
    const WORD code = control && IsClass(control, "ListBox") ? LBN_DBLCLK : BN_CLICKED;
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

bool MoveInRadioGroup(HWND window, WPARAM arrow) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(window, focus) || !IsClass(focus, "Button")) return false;
    const LONG_PTR type = StyleOf(focus) & BS_TYPEMASK;
    if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) return false;
    const BOOL previous = arrow == VK_UP || arrow == VK_LEFT;
    HWND next = GetNextDlgGroupItem(window, focus, previous);
    // A group of one still takes the arrow, so it is reported as handled.
    if (!next || next == focus) return true;
    SetFocus(next);
    // Only an automatic radio button is selected by BM_CLICK; a plain one just receives the focus.
    if (IsClass(next, "Button") && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
    return true;
}

void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam) {
    // With lParam's low word zero, a non-zero wParam asks for the previous control in the Tab
    // order instead of the next.
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    // A handle outside this window is ignored.
    if (!target || !IsChild(window, target)) return;
    SetFocus(target);
    // A text box taken this way has its text selected, ready to be typed over.
    if (IsClass(target, "Edit")) SendMessageA(target, EM_SETSEL, 0, -1);
}

void ShowDefaultPushButton(HWND window, int id) {
    // EnumChildWindows also visits the children's own children.
    EnumChildWindows(window, SetPushStyle, id);
}

} // namespace qvl::win32
