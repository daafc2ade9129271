// Wide texts throughout: the messages of all twelve languages show whatever
// the system's ANSI code page is.

#include "uninstaller/win32/removal_windows.h"

#include "setup/platform/win32/dll_search_policy.h"
#include "setup/ui/win32/form.h"

namespace qvl::uninstaller::win32 {
namespace {

constexpr wchar_t kProgressClass[] = L"QVLUninstallProgress";
constexpr std::size_t kListLimit = 15; // lines of a list shown in a notice

// Every other message gets the default handling; only closing is refused, so the caption's close
// does nothing.
LRESULT CALLBACK ProgressProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) return 0; // the work cannot be stopped half-way
    return DefWindowProcW(window, msg, wParam, lParam);
}

// Each item gets its own line, starting with a line break so the list sits under its heading; 20
// items show the first 15, then a line with three dots.
std::wstring List(const std::vector<std::string>& items) {
    std::wstring text;
    for (std::size_t i = 0; i < items.size() && i < kListLimit; ++i)
        text += L"\r\n" + Wide(items[i]);
    if (items.size() > kListLimit) text += L"\r\n...";
    return text;
}

} // namespace

// Measures first, then converts into a buffer of exactly that many characters; empty input returns
// at once without calling the conversion.
std::wstring Wide(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), length);
    return wide;
}

Texts::Texts(int languageBase, const std::string& displayName)
    : languageBase_(languageBase), displayName_(Wide(displayName)) {}

// With a buffer size of zero, LoadStringW hands back a pointer into the resource itself and its
// length, without a terminating null, so the string is built from that length. A language base of
// 200 and text 3 reads resource 203, falling back to 103.
std::wstring Texts::Get(int n) const {
    const wchar_t* resource = nullptr;
    int length = LoadStringW(GetModuleHandleW(nullptr), UINT(languageBase_ + n),
                             reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0) { // a language without the text falls back to English
        length = LoadStringW(GetModuleHandleW(nullptr), UINT(100 + n),
                             reinterpret_cast<LPWSTR>(&resource), 0);
    }
    std::wstring text = length > 0 ? std::wstring(resource, std::size_t(length)) : std::wstring();
    // Only the first %1 takes the product's display name; any later one stays as written.
    if (const std::size_t slot = text.find(L"%1"); slot != std::wstring::npos) {
        text.replace(slot, 2, displayName_);
    }
    return text;
}

// True only when the user picks Yes; No or a box that failed to show counts as declined.
bool Confirm(const Texts& texts) {
    qvl::win32::LoadWindowSystemLibraries();
    return MessageBoxW(nullptr, texts.Get(message::kConfirm).c_str(),
                       texts.Get(message::kTitle).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

void ShowUnreadable(const Texts& texts, const std::string& path) {
    qvl::win32::LoadWindowSystemLibraries();
    const std::wstring text = texts.Get(message::kUnreadable) + L"\r\n" + Wide(path);
    MessageBoxW(nullptr, text.c_str(), texts.Get(message::kTitle).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Returns true only when a restart was asked about and the user answered Yes.
bool ShowResult(const Texts& texts, const RemovalReport& report, bool listKeptFolders,
                bool mayAskRestart, HWND owner) {
    std::wstring text = texts.Get(message::kRemoved);
    if (!report.problems.empty()) {
        text += L"\r\n\r\n" + texts.Get(message::kNotRemoved) + List(report.problems);
    }
    if (listKeptFolders && !report.keptFolders.empty()) {
        text += L"\r\n\r\n" + texts.Get(message::kKeptFolders) + List(report.keptFolders);
    }
    // Files left for the restart are always mentioned, but the question and its Yes/No buttons
    // appear only when the caller allows asking.
    const bool askRestart = mayAskRestart && report.RestartNeeded();
    if (report.RestartNeeded()) text += L"\r\n\r\n" + texts.Get(message::kInUse);
    if (askRestart) text += L"\r\n\r\n" + texts.Get(message::kRestartNow);
    const UINT buttons = askRestart ? MB_YESNO : MB_OK;
    // Any problem turns the information icon into a warning.
    const UINT icon = report.problems.empty() ? MB_ICONINFORMATION : MB_ICONWARNING;
    qvl::win32::LoadWindowSystemLibraries();
    const int answer = MessageBoxW(owner, text.c_str(), texts.Get(message::kTitle).c_str(),
                                   buttons | icon | MB_SETFOREGROUND);
    return askRestart && answer == IDYES;
}

ProgressWindow::ProgressWindow(const Texts& texts) {
    using qvl::win32::TwipsToPixelsX, qvl::win32::TwipsToPixelsY;
    qvl::win32::LoadWindowSystemLibraries();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ProgressProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kProgressClass;
    windowClass.hIcon = LoadIconW(instance, L"INFOGRAPHIC");
    RegisterClassW(&windowClass);

    // Laid out in twips: the same proportions at any screen resolution.
    const int width = TwipsToPixelsX(6300), height = TwipsToPixelsY(1700);
    // Centred on the primary screen: a 1920-pixel-wide screen and a 420-pixel-wide window give x =
    // 750.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ = CreateWindowExW(0, kProgressClass, texts.Get(message::kTitle).c_str(),
                              WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, width, height, nullptr,
                              nullptr, instance, nullptr);
    // When the window cannot be made, no label or bar is added; window_ stays null and the
    // destructor then has nothing to destroy.
    if (!window_) return;
    RECT client{};
    GetClientRect(window_, &client);
    const int margin = TwipsToPixelsX(240), lineHeight = TwipsToPixelsY(300);
    HWND label = CreateWindowExW(0, L"STATIC", texts.Get(message::kRemoving).c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, margin,
                                 TwipsToPixelsY(210), client.right - 2 * margin, lineHeight,
                                 window_, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    const int barTop = TwipsToPixelsY(660);
    if (bar_.Create(window_, {margin, barTop, client.right - margin, barTop + lineHeight}, 8)) {
        ShowPercent(0);
        ShowWindow(bar_.Handle(), SW_SHOW);
    }
    // Handles the queued creation messages so the window shows before the removal starts.
    PumpMessages();
}

ProgressWindow::~ProgressWindow() {
    if (window_) DestroyWindow(window_);
}

void ProgressWindow::Progress(int percent) {
    // The bar is redrawn only when the value changes, but messages are pumped after every step so
    // the window keeps responding during long work.
    if (bar_.Handle() && percent != bar_.Value()) ShowPercent(percent);
    PumpMessages();
}

void ProgressWindow::ShowPercent(int percent) {
    bar_.SetValue(percent);
    // The shown percentage is read back from the bar after setting it, not taken from the
    // argument.
    bar_.SetText(std::to_string(bar_.Percent()) + "%");
    UpdateWindow(bar_.Handle());
}

void PumpMessages() {
    MSG msg;
    // Drains every queued message without waiting, so it returns as soon as the queue is empty.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace qvl::uninstaller::win32
