#include "setup/app/missing_component.h"

#include <windows.h>

#include <shellapi.h>
#include <wininet.h>

#include "setup/app/language_font.h"
#include "setup/environment/component_detection.h"
#include "setup/platform/win32/system_wininet.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/ui/win32/missing_requirement_form.h"

namespace qvl::win32 {

namespace {

// The downloader may take long on a slow line; it is the user's to cancel.
constexpr uint32_t kDownloaderTimeoutMs = 4 * 60 * 60 * 1000;

InternetConnection DetectConnection() {
    DWORD flags = 0;
    if (!wininet::InternetGetConnectedState(&flags, 0)) return {};
    if (flags & INTERNET_CONNECTION_OFFLINE) return {true, "Offline"};
    if (flags & INTERNET_CONNECTION_LAN) return {true, "LAN"};
    if (flags & INTERNET_CONNECTION_MODEM) return {true, "Modem"};
    if (flags & INTERNET_CONNECTION_PROXY) return {true, "Proxy"};
    return {true, ""};
}

// The program the system opens web pages with, given the address.
void OpenPage(const std::string& address, const std::string& tempFolder) {
    const std::string probe = tempFolder + "\\qvliurpa.html";
    Win32FileSystem files;
    files.WriteText(probe, "<HTML>\r\n");
    char program[MAX_PATH] = {};
    const auto found = reinterpret_cast<INT_PTR>(FindExecutableA(probe.c_str(), nullptr, program));
    files.Delete(probe);
    if (found <= 32 || program[0] == '\0') return;
    ShellExecuteA(nullptr, "open", program, address.c_str(), nullptr, SW_SHOWNORMAL);
}

void Notice(SetupProgram& program, const std::string& text) {
    program.install.theCaptionLine = text;
    program.ShowNotice();
}

} // namespace

AfterComponentWindow OfferMissingComponent(SetupProgram& program, const MissingComponent& component,
                                           const SetupSettings& settings,
                                           const PlatformInfo& platform) {
    const RunState& state = program.state;
    Win32FileSystem files;
    Win32SystemFacts facts;
    MissingRequirementInput input;
    input.requirementProgram = component.program;
    input.requirementDownload = component.download;
    input.is64BitWindows = platform.is64BitWindows;
    input.downloaderPath = state.tempFolder + "\\QVLIU.exe";
    input.downloaderPresent =
        program.install.downloaderPlaced && files.GetAttributes(input.downloaderPath).error == 0;
    input.connection = DetectConnection();
    input.english = state.languageBase == 100;
    input.flashOcxVersion = settings.flashOcxVersion;
    input.windowsInstallerVersion = DetectWindowsInstaller(facts, state.systemFolder);
    input.osMajor = platform.osMajor;
    input.osMinor = platform.osMinor;
    const MissingRequirementView view =
        PresentMissingRequirement(input, [&program](int n) { return program.Message(n); });

    MissingRequirementForm form;
    const MissingRequirementChoice choice =
        form.ShowModal(view, GetActiveWindow(), ActiveLanguageFontIfNeeded(state));
    if (choice == MissingRequirementChoice::WebPage) {
        OpenPage(DownloadPageAddress(component.program, view.addtlInfo), state.tempFolder);
        return AfterComponentWindow::End;
    }
    if (choice != MissingRequirementChoice::DownloadInstall ||
        !IsDotNetRequirement(component.program))
        return AfterComponentWindow::End;

    Win32ProcessRunner runner;
    const ProcessRun run = runner.RunAndWait(DownloaderCommand(input), kDownloaderTimeoutMs);
    if (run.startError != 0) {
        Notice(program, input.english
                            ? "Error: Could not run the downloader.  You must manually download "
                              "and install this component."
                            : program.Message(80));
        return AfterComponentWindow::End;
    }
    Win32Registry registry;
    const DotNetDetection again =
        DetectDotNet(registry, platform, settings.installAs64Bit, settings.dotNetVersion);
    if (DotNetRequirementMissing(settings, again)) {
        Notice(program, program.Message(80));
        return AfterComponentWindow::End;
    }
    Notice(program, program.Message(79));
    return AfterComponentWindow::GoOn;
}

} // namespace qvl::win32
