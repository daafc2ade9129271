// Shows the wizard with a stand-in install, to look at its pages in every look
// and language: wizard_preview <language base> <GUITYPE> <page> [HIRESOLUTIONSCALE]
// where page is folder, agreement, progress, finish or browse (the folder
// selection window). The program clicks Next
// itself until the page is reached, then waits to be closed.

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "setup/app/language_font.h"
#include "setup/app/setup_program.h"
#include "setup/definition/settings.h"
#include "setup/environment/platform_info.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/dialog_key_hook.h"
#include "setup/ui/win32/notice_form.h"
#include "setup/ui/win32/wizard_form.h"

namespace {

using namespace qvl;

std::string Message(int base, int number) {
    char text[2048] = {};
    const int n =
        LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(base + number), text, sizeof text);
    return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

// Installs nothing: shows progress for a while (for ever on the progress page).
class PreviewHost : public InstallHost {
  public:
    explicit PreviewHost(bool endless) : endless_(endless) {}
    InstallRequestEnd Install(const InstallRequest&, InstallRequestView& view) override {
        view.InstallStarting();
        for (int step = 0; endless_ || step < 8; ++step) {
            for (int i = 0; i < 5; ++i) {
                Sleep(20);
                view.PumpEvents();
            }
            view.UpdateProgress();
            if (view.CancelRequested()) return InstallRequestEnd::StartOver;
        }
        return InstallRequestEnd::Installed;
    }

  private:
    bool endless_;
};

// Clicks through the wizard, a step each time the main loop sees its timer.
class AutoPilot {
  public:
    AutoPilot(win32::WizardForm& wizard, const RunState& state, std::string targetPage)
        : wizard_(wizard), state_(state), targetPage_(std::move(targetPage)) {}
    void Step();

  private:
    win32::WizardForm& wizard_;
    const RunState& state_;
    std::string targetPage_;
    bool browseOpened_ = false;
};

void AutoPilot::Step() {
    if (!wizard_.IsOpen()) return;
    const WizardPage page = wizard_.WhichScreen();
    if (targetPage_ == "browse") {
        // The Change link opens the folder selection window once.
        const std::string change = Message(state_.languageBase, 44);
        HWND link = FindWindowExA(wizard_.Handle(), nullptr, "BUTTON", change.c_str());
        if (!browseOpened_ && link) {
            browseOpened_ = true;
            PostMessageA(wizard_.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), BN_CLICKED),
                         reinterpret_cast<LPARAM>(link));
        }
        return;
    }
    const bool reached = (targetPage_ == "folder") ||
                         (targetPage_ == "agreement" && page == WizardPage::Agreement) ||
                         page == WizardPage::Progress || page == WizardPage::Finish;
    if (reached) return;
    if (page == WizardPage::Agreement) {
        // Accept the agreement first: the radio button that says so.
        const std::string agree = Message(state_.languageBase, 45);
        if (HWND box = FindWindowExA(wizard_.Handle(), nullptr, "BUTTON", agree.c_str()))
            SendMessageA(box, BM_CLICK, 0, 0);
    }
    // Next is the default button: Enter reaches it through the form.
    PostMessageA(wizard_.Handle(), WM_COMMAND, IDOK, 0);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argvW = CommandLineToArgvW(GetCommandLineW(), &argc);
    auto arg = [&](int i, const char* fallback) {
        if (i >= argc) return std::string(fallback);
        char buffer[512] = {};
        WideCharToMultiByte(CP_ACP, 0, argvW[i], -1, buffer, sizeof buffer, nullptr, nullptr);
        return std::string(buffer);
    };
    const int base = std::atoi(arg(1, "100").c_str());
    std::string guiType = arg(2, "WIZARD1");
    const std::string targetPage = arg(3, "folder");
    const int16_t scaleSetting = static_cast<int16_t>(std::atoi(arg(4, "1").c_str()));

    const PlatformInfo platform;
    win32::SetupProgram program(platform);
    program.state.languageBase = static_cast<int16_t>(base);
    program.install.initText1 = "C:\\Program Files\\Sample Tool";
    program.install.initCurrentDir = "C:\\";

    SetupSettings settings;
    settings.name = "Sample Tool";
    settings.version = " 1.0";
    settings.wizardStyle4 = guiType == "WIZARD4";
    settings.wizardStyle5 = guiType == "WIZARD5";
    settings.wizardStyle6 = guiType == "WIZARD6";
    if (guiType >= "WIZARD3") guiType = "WIZARD3";
    settings.guiType = guiType;
    settings.startMenuCheckVisible = true;
    settings.openProgram = "tool.exe";
    settings.openReadme = "readme.txt";
    settings.openReadmeChecked = false;
    settings.showAboutButton = true;
    settings.hiResolutionScale = scaleSetting;
    ItemLists items;
    items.disclaimer.disclaimerText =
        "Sample Tool licence\r\n\r\nYou may use this program on any number of computers. It "
        "comes without any warranty.\r\n";
    win32::Win32FileSystem files;
    PreviewHost host(targetPage == "progress");
    win32::WizardSetup setup(settings, program.state, program.install, items, files, host,
                             [base](int n) { return Message(base, n); });
    setup.ownVersion = "1.0";
    setup.icon = LoadIconA(GetModuleHandleA(nullptr), "INFOGRAPHIC");
    setup.showReport = [&program](const Report& report) {
        program.install.theCaptionLine = report.text;
        program.ShowNotice();
    };
    setup.applyLanguageFont = [&program](HWND control, int points) {
        win32::ApplyLanguageFont(control, points, program.state.languageBase);
    };
    setup.cancelAllowed = [] { return true; };
    setup.endProgram = [] { ExitProcess(0); };
    setup.onFinish = [](bool, bool, bool) { ExitProcess(0); };
    win32::WizardForm wizard(setup);
    // The wizard's keys, whichever loop fetched them, as in the program.
    win32::DialogKeyHook keyHook;
    keyHook.Install();
    wizard.Show();
    AutoPilot pilot(wizard, program.state, targetPage);
    const UINT_PTR pilotTimer = SetTimer(nullptr, 0, 700, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == pilotTimer) {
            pilot.Step();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
