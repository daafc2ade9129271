/*
 * Implements Form, a top-level window whose class procedure routes messages to the owning object,
 * plus twip layout at one shared resolution and the RunModal loop. CreateWindowFromSpec passes the
 * object as the creation parameter, WindowProc binds it on WM_NCCREATE and unbinds it on
 * WM_NCDESTROY, and OnMessage maps timers, clicks, close requests, painting and resolution changes
 * onto the virtual handlers. layoutDpi is shared by every form and changes when a window opens on,
 * or moves to, a display of another resolution.
 */
#include "setup/ui/win32/form.h"

#include "setup/platform/win32/win32_window_events.h"

#include "setup/platform/win32/dll_search_policy.h"
#include "setup/platform/win32/scope_exit.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/ui/win32/font_cache.h"
#include "setup/ui/win32/window_keys.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0 // Windows 8.1 and later
#endif

namespace qvl::win32 {

namespace {

// Marks a form's own window: other windows keep data of their own in
// GWLP_USERDATA, so only this leads from a window handle back to its form.
constexpr const char* kFormProperty = "QVL.Form";

// The resolution the forms lay out at: the system's at first, then that of the display a form's
// window is on (the program declares itself aware of each display's own resolution).
int layoutDpi = 0;

// Falls back to 96 when the screen DC is unavailable or reports no resolution.
int SystemDpi() {
    const WindowDc screen = DcOf(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

// The resolution of the display the window is on; 0 where the system cannot say (before
// Windows 10).
int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up at run time and cached in the static, so the program runs where user32 lacks
    // GetDpiForWindow.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    return getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : 0;
}

struct DpiChange {
    int from, to;
};

// Moves and sizes one control, and sizes its font, from one resolution to another.
BOOL CALLBACK RescaleControl(HWND control, LPARAM data) {
    // The rectangle is turned from screen into parent client coordinates, then scaled: from 96 to
    // 144 dpi, left 10 and width 100 become 15 and 150.
    const DpiChange& s = *reinterpret_cast<const DpiChange*>(data);
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(control, MulDiv(r.left, s.to, s.from), MulDiv(r.top, s.to, s.from),
               MulDiv(r.right - r.left, s.to, s.from), MulDiv(r.bottom - r.top, s.to, s.from),
               TRUE);
    // The scaled font also comes from the program cache, so the control never owns it; a control
    // without a font keeps the one it has.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (font && GetObjectW(font, sizeof description, &description) == sizeof description) {
        description.lfHeight = MulDiv(description.lfHeight, s.to, s.from);
        description.lfWidth = MulDiv(description.lfWidth, s.to, s.from);
        if (HFONT scaled = ProgramFonts().Font(description))
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(scaled), TRUE);
    }
    return TRUE;
}

// Every control of the window keeps its look on a display of another resolution.
void RescaleControls(HWND window, int fromDpi, int toDpi) {
    DpiChange change{fromDpi, toDpi};
    EnumChildWindows(window, RescaleControl, reinterpret_cast<LPARAM>(&change));
}

} // namespace

// Filled in on first use, so layouts before any window exists use the system resolution.
int LayoutDpi() {
    if (layoutDpi == 0) layoutDpi = SystemDpi();
    return layoutDpi;
}

// 1440 twips per inch: 1440 twips are 96 pixels at 96 dpi and 144 at 144 dpi; MulDiv rounds to
// nearest.
int TwipsToPixelsX(int twips) {
    return MulDiv(twips, LayoutDpi(), 1440);
}
int TwipsToPixelsY(int twips) {
    return MulDiv(twips, LayoutDpi(), 1440);
}
int PixelsToTwipsY(int pixels) {
    return MulDiv(pixels, 1440, LayoutDpi());
}

// Negative asks for character height: 8 points at 96 dpi give -MulDiv(8, 96, 72) = -11.
int FontHeightForPoints(int points) {
    return -MulDiv(points, LayoutDpi(), 72);
}

// All other LOGFONTW fields stay zero, so equal specs make equal descriptions and the cache
// returns the same font.
HFONT FormFont(const FontSpec& spec) {
    LOGFONTW lf{};
    lf.lfHeight = FontHeightForPoints(spec.points);
    lf.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = spec.charset;
    lstrcpynW(lf.lfFaceName, spec.name.c_str(), LF_FACESIZE);
    return ProgramFonts().Font(lf);
}

Form::~Form() {
    Unload();
}

// WM_NCDESTROY already clears hwnd_ during DestroyWindow; the assignment covers a handle that is
// no longer a window.
void Form::Unload() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

bool Form::CreateWindowFromSpec(const WindowSpec& spec) {
    LoadWindowSystemLibraries();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // Only the first form of a class name registers it; later ones reuse it, so WM_SETICON below
    // gives each window its own icon.
    if (!GetClassInfoExA(instance, spec.className, &wc)) {
        wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = spec.className;
        wc.hIcon = spec.icon;
        if (!RegisterClassExA(&wc)) return false;
    }
    // this travels as lpCreateParams, and WindowProc binds it on WM_NCCREATE before
    // CreateWindowExA returns.
    hwnd_ = CreateWindowExA(spec.exStyle, spec.className, spec.caption.c_str(), spec.style,
                            CW_USEDEFAULT, CW_USEDEFAULT, TwipsToPixelsX(spec.widthTwips),
                            TwipsToPixelsY(spec.heightTwips), spec.owner, nullptr, instance, this);
    // A window that opens on a display of another resolution is laid out at that one.
    const int windowDpi = hwnd_ ? WindowDpi(hwnd_) : 0;
    // The shared resolution changes here, so controls added afterwards are sized for this display,
    // and the window is resized: 6300 twips are 420 pixels at 96 dpi, 630 at 144.
    if (windowDpi > 0 && windowDpi != LayoutDpi()) {
        layoutDpi = windowDpi;
        SetWindowPos(hwnd_, nullptr, 0, 0, TwipsToPixelsX(spec.widthTwips),
                     TwipsToPixelsY(spec.heightTwips), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hwnd_ && spec.icon) {
        SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(spec.icon));
        SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(spec.icon));
    }
    return hwnd_ != nullptr;
}

// The id travels as the menu handle, as child windows take it, and comes back in LOWORD(wParam) of
// WM_COMMAND.
HWND Form::AddControl(const char* windowClass, const std::string& text, DWORD style, int id,
                      int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    return CreateWindowExA(
        0, windowClass, text.c_str(), WS_CHILD | style, TwipsToPixelsX(leftTwips),
        TwipsToPixelsY(topTwips), TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void Form::MoveControl(HWND control, int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    MoveWindow(control, TwipsToPixelsX(leftTwips), TwipsToPixelsY(topTwips),
               TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips), TRUE);
}

void Form::CentreOnScreen() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetControlFont(HWND control, HFONT font) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// WM_COMMAND other than BN_CLICKED is swallowed here, so derived forms handle notifications before
// calling this.
LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        if (OnQueryUnload()) Unload();
        return 0;
    case WM_NEXTDLGCTL:
        MoveDialogFocus(hwnd_, wParam, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        OnPaint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a display of another resolution: the controls scale, later layouts use the
        // new resolution, and the window takes the place the system suggests.
        const int dpi = HIWORD(wParam);
        // Controls are rescaled from the old resolution before layoutDpi takes the new one, since
        // RescaleControls needs both.
        if (dpi > 0 && dpi != LayoutDpi()) {
            RescaleControls(hwnd_, LayoutDpi(), dpi);
            layoutDpi = dpi;
        }
        if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

KeyButtons Form::DialogKeyButtons() const {
    // Without such a button the id still goes to the form, as the dialog manager sends it.
    auto usable = [this](int id) { return GetDlgItem(hwnd_, id) ? UsableChild(hwnd_, id) : id; };
    return {usable(IDOK), usable(IDCANCEL)};
}

void Form::ShowDefaultButton(int id) {
    ShowDefaultPushButton(hwnd_, id);
}

bool Form::TakeDialogKey(MSG& msg) {
    if (!IsOpen() || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
    if (!key && !mouse) return false;
    // A click moved the focus while it was handled: the look follows it now.
    ShowDefaultButton(DefaultLookButton(FocusedChild(hwnd_), DialogKeyButtons()));
    if (mouse) return false;
    bool taken = false;
    const FocusedControl focus = FocusedChild(hwnd_);
    const bool enterOrEsc =
        msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
    const bool arrow =
        msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN ||
                                      msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT);
    // Arrows first try the radio group; when that moves nothing they fall through to
    // IsDialogMessageA.
    if (arrow && MoveInRadioGroup(hwnd_, msg.wParam)) {
        taken = true;
    } else if (enterOrEsc && focus.kind != FocusKind::OpenList) {
        const KeyButtons buttons = DialogKeyButtons();
        const int target =
            msg.wParam == VK_RETURN ? EnterTarget(focus, buttons) : EscapeTarget(focus, buttons);
        if (target != kNoButton) PressControl(hwnd_, target);
        taken = true;
    } else {
        taken = IsDialogMessageA(hwnd_, &msg) != FALSE;
    }
    // Pressing a button may have closed the form, so the look is refreshed only while it is open.
    if (IsOpen()) ShowDefaultButton(DefaultLookButton(FocusedChild(hwnd_), DialogKeyButtons()));
    return taken;
}

Form* Form::OfWindow(HWND window) {
    return window ? static_cast<Form*>(GetPropA(window, kFormProperty)) : nullptr;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* form = static_cast<Form*>(create->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        SetPropA(hwnd, kFormProperty, form);
        form->hwnd_ = hwnd;
    }
    // Messages before WM_NCCREATE find no form here and go to DefWindowProcA.
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form || form->hwnd_ != hwnd) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Clearing hwnd_ here makes IsOpen false, which ends RunModal's loop.
    if (message == WM_NCDESTROY) {
        form->hwnd_ = nullptr;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        RemovePropA(hwnd, kFormProperty);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return form->OnMessage(message, wParam, lParam);
}

void RunModal(Form& form, HWND owner) {
    // The owner is disabled only if it was enabled, and the scope guard enables it again on any
    // exit.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    const auto enableOwnerAgain = OnScopeExit([=] {
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
    });
    MSG msg;
    while (form.IsOpen()) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // 0 means WM_QUIT, posted again so an outer loop ends too; -1 means an error and just
        // leaves.
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!form.TakeDialogKey(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void DoEvents() {
    PumpWindowEvents();
}

} // namespace qvl::win32
