// Shows the classic installer window over a pretend install, to look at it
// and click through it by hand (and for screenshots). Not part of setup.exe.
// Arguments: a language base (100 ... 1200), then any of
//   three   all three link boxes      all / user   the scope box
//   upgrade3  an upgrade in folder mode 3    disclaimer  an inline disclaimer
//   changed   types another folder (Restore Defaults shows)
//   install   clicks Install Now after a moment (to see the dialogs)

#include <windows.h>

#include <cstdlib>
#include <string>

#include "setup/app/language_font.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/ui/win32/classic_window_form.h"
#include "setup/ui/win32/form.h"

namespace {

using namespace qvl;

// Asks the folder question, shows the progress window for two seconds, and
// reports success.
class PretendHost : public InstallHost {
  public:
    InstallRequestEnd Install(const InstallRequest& request, InstallRequestView& view) override {
        if (request.folderText.empty()) return InstallRequestEnd::Stay;
        if (GetFileAttributesA(request.folderText.c_str()) == INVALID_FILE_ATTRIBUTES &&
            !view.AskCreateFolder(request.folderText))
            return InstallRequestEnd::Stay;
        view.InstallStarting();
        const ULONGLONG end = GetTickCount64() + 2000;
        while (GetTickCount64() < end) {
            view.PumpEvents();
            Sleep(20);
        }
        return InstallRequestEnd::Installed;
    }
};

bool Has(const std::string& args, const char* word) {
    return args.find(word) != std::string::npos;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const std::string args = commandLine;
    SetupSettings settings;
    RunState run;
    InstallMembers install;
    ItemLists items;
    PreviousInstall previous;
    win32::Win32FileSystem files;
    PretendHost host;
    run.languageBase = static_cast<int16_t>(std::atoi(args.c_str()));
    if (run.languageBase < 100) run.languageBase = 100;
    run.skipAnimation = false;
    settings.name = "Acme Notes";
    settings.version = " 2.1";
    settings.msgOnFolderChange = "";
    settings.showAboutButton = true;
    settings.startMenuCheckVisible = Has(args, "three");
    install.initText1 = "C:\\Program Files\\Acme Notes";
    install.initCurrentDir = "C:\\";
    install.qvlVersion = "1.0";
    if (Has(args, "upgrade3")) {
        run.installType = kTypePatch;
        settings.upgradeFolderMode = 3;
        previous.foundProgramName = "Acme Notes 1.0";
        previous.previousFolder = "C:\\windows";
    }
    if (Has(args, "disclaimer"))
        items.disclaimer.disclaimerText = "You may use this program on one computer.\r\n";
    settings.disclaimerType = 0;

    win32::ClassicWindowSetup setup{
        settings,
        run,
        install,
        items,
        previous,
        files,
        Has(args, "all") ? "ALL" : (Has(args, "user") ? "USER" : ""),
        [&run](int number) {
            char text[2048] = {};
            const int n =
                LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(run.languageBase + number),
                            text, sizeof text);
            return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
        },
        host,
        [](const Report& report) { MessageBoxA(nullptr, report.text.c_str(), "Notice", MB_OK); },
        [&run](HWND control) { win32::ApplyLanguageFont(control, 0, run.languageBase); },
        {},
        {},
        {},
        {},
        [] { ExitProcess(0); },
        [] { MessageBoxA(nullptr, "Installed.", "Install Successful", MB_OK); },
    };
    win32::ClassicWindowForm window(setup);
    window.Show();
    if (Has(args, "changed"))
        SetWindowTextA(FindWindowExA(window.Handle(), nullptr, "Edit", nullptr), "D:\\Elsewhere");
    if (Has(args, "install")) PostMessageA(window.Handle(), WM_COMMAND, IDOK, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (window.PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
