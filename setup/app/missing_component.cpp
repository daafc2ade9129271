/*
 * Offers a missing component to the user. It collects what is known about the component, the
 * machine, the downloader and the internet connection. From that it builds the window's view and
 * shows it modally. A download-and-install callback lets the form run the downloader and recheck
 * .NET while it is open, and results from that callback are kept in a local the callback writes
 * to. Choosing the web page opens the download page in the system's browser and ends. Otherwise
 * the download result decides between going on and ending.
 */
#include "setup/app/missing_component.h"

#include <windows.h>

#include <shellapi.h>

#include "setup/app/language_font.h"
#include "setup/environment/component_detection.h"
#include "setup/environment/internet_connection.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_network_state.h"
#include "setup/platform/win32/win32_process_runner.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/ui/component_download.h"
#include "setup/ui/win32/missing_requirement_form.h"

namespace qvl::win32 {

namespace {

// The program the system opens web pages with, given the address.
void OpenPage(const std::string& address, const std::string& tempFolder) {
    // A small HTML file is written in the temp folder only so FindExecutableA can report the
    // program registered for that extension. It is deleted right after.
    const std::string probe = tempFolder + "\\qvliurpa.html";
    Win32FileSystem files;
    files.WriteText(probe, "<HTML>\r\n");
    char program[MAX_PATH] = {};
    const auto found = reinterpret_cast<INT_PTR>(FindExecutableA(probe.c_str(), nullptr, program));
    files.Delete(probe);
    // FindExecutableA signals failure with a value of 32 or less. Both failure and an empty path
    // leave the page unopened.
    if (found <= 32 || program[0] == '\0') return;
    ShellExecuteA(nullptr, "open", program, address.c_str(), nullptr, SW_SHOWNORMAL);
}

// The text is stored in the caption line before ShowNotice, which is what the notice displays.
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
    // This counts as present only when the program recorded placing the downloader and its
    // attributes read without error.
    input.downloaderPresent =
        program.install.downloaderPlaced && files.GetAttributes(input.downloaderPath).error == 0;
    Win32NetworkState network;
    input.connection = DetectInternetConnection(network);
    // Base 100 alone counts as English for this window.
    input.english = state.languageBase == 100;
    input.flashOcxVersion = settings.flashOcxVersion;
    input.windowsInstallerVersion = DetectWindowsInstaller(facts, state.systemFolder);
    input.osMajor = platform.osMajor;
    input.osMinor = platform.osMinor;
    const auto message = [&program](int n) { return program.Message(n); };
    const MissingRequirementView view = PresentMissingRequirement(input, message);

    MissingRequirementForm form;
    ComponentDownloadEnd downloaded;
    // Everything is captured by reference, so downloaded keeps the result after the form closes.
    // If the form never calls this, goOn keeps ComponentDownloadEnd's default.
    const auto downloadAndInstall = [&] {
        Win32ProcessRunner runner;
        Win32Registry registry;
        const ComponentDownload with{runner, [&form] { return form.ClosedWhileWaiting(); },
                                     [&] {
                                         // After installing, success means .NET is detected again
                                         // and DotNetRequirementMissing no longer holds.
                                         return !DotNetRequirementMissing(
                                             settings, DetectDotNet(registry, platform,
                                                                    settings.installAs64Bit,
                                                                    settings.dotNetVersion));
                                     }};
        downloaded = DownloadAndInstall(with, input, message);
        // Shown over the window, which closes after it.
        if (!downloaded.notice.empty()) Notice(program, downloaded.notice);
    };
    const MissingRequirementChoice choice = form.ShowModal(
        view, GetActiveWindow(), ActiveLanguageFontIfNeeded(state), downloadAndInstall);
    if (choice == MissingRequirementChoice::WebPage) {
        // The address comes from the component and the view's additional info, and the program
        // ends whatever the browser does.
        OpenPage(DownloadPageAddress(component.program, view.addtlInfo), state.tempFolder);
        return AfterComponentWindow::End;
    }
    return downloaded.goOn ? AfterComponentWindow::GoOn : AfterComponentWindow::End;
}

} // namespace qvl::win32
