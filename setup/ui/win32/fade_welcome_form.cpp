/*
 * A borderless splash window with two centred yellow labels over a background that fades.
 * EnableFadeTimer starts a 100 ms timer. Each tick steps fade_ and repaints in its current colour.
 * When the fade ends, a 1500 ms timer starts, and when it fires the function given to ShowSplash
 * is called. Create has to come first: without a window, EnableFadeTimer and Hide do nothing.
 */
#include "setup/ui/win32/fade_welcome_form.h"

namespace qvl::win32 {

namespace {
constexpr UINT_PTR kTimer1 = 1, kTimer2 = 2;
constexpr int kWidth = 6375, kHeight = 2655;
constexpr COLORREF kYellow = RGB(255, 255, 0);
} // namespace

bool FadeWelcomeForm::Create() {
    WindowSpec spec{"FadeWelcome", "", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, kWidth, kHeight};
    if (!CreateWindowFromSpec(spec)) return false;
    // label2_ sits above label1_, at 795 against 1335 from the top, and both span the full width.
    label2_ =
        AddControl("STATIC", "", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 795, kWidth, 540);
    label1_ =
        AddControl("STATIC", "", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 1335, kWidth, 540);
    SetFontSize(24, DEFAULT_CHARSET, L"Arial");
    CentreOnScreen();
    return true;
}

void FadeWelcomeForm::SetFontSize(int points, BYTE charset, const std::wstring& fontName) {
    HFONT font = FormFont({fontName, points, true, charset});
    SetControlFont(label1_, font);
    SetControlFont(label2_, font);
}

void FadeWelcomeForm::EnableFadeTimer(bool on) {
    // With no window there is no timer to set, and timer1_ keeps its value.
    if (!hwnd_) return;
    if (on)
        SetTimer(hwnd_, kTimer1, 100, nullptr);
    else
        KillTimer(hwnd_, kTimer1);
    timer1_ = on;
}

void FadeWelcomeForm::ShowSplash(std::function<void()> handOver) {
    handOver_ = std::move(handOver);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

void FadeWelcomeForm::Hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void FadeWelcomeForm::OnTimer(UINT_PTR id) {
    if (id == kTimer1) {
        // Tick advances the fade and reports whether it has ended. The brush for the current
        // colour replaces the previous one, and the whole client area is repainted.
        const bool done = fade_.Tick();
        const auto c = fade_.Current();
        background_.Reset(CreateSolidBrush(RGB(c.red, c.green, c.blue)));
        InvalidateRect(hwnd_, nullptr, TRUE);
        if (done) {
            // The fade timer stops before the second timer starts, so the pause is scheduled once.
            EnableFadeTimer(false);
            SetTimer(hwnd_, kTimer2, 1500, nullptr);
        }
    } else if (id == kTimer2) {
        KillTimer(hwnd_, kTimer2);
        // The function is taken out of handOver_ before it is called. An empty function is
        // skipped.
        if (auto handOver = std::move(handOver_)) handOver();
    }
}

void FadeWelcomeForm::OnPaint(HDC dc) {
    RECT r;
    GetClientRect(hwnd_, &r);
    // Before the first tick there is no fade brush yet, so the face colour fills the window.
    FillRect(dc, &r, background_ ? background_.Get() : GetSysColorBrush(COLOR_BTNFACE));
    // The frame drawn around the edge, three pixels wide.
    const PenHandle pen(CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0)));
    const SelectedObject framePen = SelectInto(dc, pen.Get());
    // The null brush keeps the fill just painted, so Rectangle draws only the outline.
    // PS_INSIDEFRAME keeps that outline inside the client area.
    const SelectedObject hollowBrush = SelectInto(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

LRESULT FadeWelcomeForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        // Yellow labels on a transparent background over the fade.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kYellow);
        SetBkMode(dc, TRANSPARENT);
        // Returning the null brush lets the faded background show through behind the label text.
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_ERASEBKGND:
        // Erasing is skipped because OnPaint fills the whole client area itself.
        return 1;
    case WM_DESTROY:
        // Frees the last fade brush along with the window.
        background_.Reset();
        return 0;
    default:
        return Form::OnMessage(message, wParam, lParam);
    }
}

} // namespace qvl::win32
