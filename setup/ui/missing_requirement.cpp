/*
 * Settles how a missing .NET or FLASH requirement is offered and builds the window's texts, the
 * download page address and the downloader's command line, all from one MissingRequirementInput.
 * PresentMissingRequirement settles the download mode before it fills either the automatic texts
 * or the web-page texts. DownloadPageAddress takes the addtlInfo that PresentMissingRequirement
 * set. Each version check compares the last three characters of the requirement name with
 * CompareVersionText.
 */
#include "setup/ui/missing_requirement.h"

#include "setup/environment/version_text.h"

#ifndef QVL_REQUIREMENT_SERVER
#define QVL_REQUIREMENT_SERVER "http://www.example.com"
#endif

namespace qvl {

const char kRequirementServer[] = QVL_REQUIREMENT_SERVER;

namespace {

// Drops every point, so "3.5" becomes "35" in page names and downloader switches.
std::string WithoutPoint(std::string version) {
    std::erase(version, '.');
    return version;
}

// An empty installer version counts as too old, so Windows Installer is fetched as well.
bool InstallerOlderThan(const std::string& version, const char* minimum) {
    return version.empty() || CompareVersionText(version, minimum) < 0;
}

} // namespace

// Any name other than exactly "FLASH" counts as .NET, an empty one included.
bool IsDotNetRequirement(const std::string& requirementProgram) {
    return requirementProgram != "FLASH";
}

std::string RequiredDotNetVersion(const std::string& requirementProgram) {
    // E.g. ".NET Framework 3.5" gives "3.5"; a name shorter than three characters is returned
    // whole.
    return requirementProgram.size() >= 3 ? requirementProgram.substr(requirementProgram.size() - 3)
                                          : requirementProgram;
}

MissingRequirementView PresentMissingRequirement(MissingRequirementInput in,
                                                 const MessageText& message) {
    MissingRequirementView view;
    const bool dotNet = IsDotNetRequirement(in.requirementProgram);
    const std::string version = RequiredDotNetVersion(in.requirementProgram);
    // long35 picks the longer English time estimate; exactly35 marks the one version a 64-bit
    // machine may still fetch automatically.
    const bool long35 = dotNet && CompareVersionText(version, "3.5") >= 0;
    const bool exactly35 = dotNet && CompareVersionText(version, "3.5") == 0;
    std::string mode = in.requirementDownload;
    // On 64-bit Windows every .NET version but 3.5 goes to the web page, while FLASH keeps its
    // mode; both get the "-64" suffix.
    if (in.is64BitWindows) {
        if (dotNet && !exactly35) mode = "2";
        view.addtlInfo = "-64";
    }
    const bool canDownload = in.downloaderPresent && in.connection.connected;
    // The order matters: a "3" that cannot download becomes "2" first, then "1" becomes "3" only
    // with downloader, connection and a "LAN" type, else "2". Any other value ends in the web-page
    // branch.
    if (mode == "3" && !canDownload) mode = "2";
    if (mode == "1") mode = canDownload && in.connection.type == "LAN" ? "3" : "2";
    view.download = mode;

    view.caption = message(73);
    view.heading = in.english ? "Missing Requirement" : message(25);
    view.cancelText = in.english ? "Cancel Install" : message(28);
    const std::string dotNetLine1 = "To install this program your computer must have the " +
                                    in.requirementProgram + ", which it does not currently have.";
    // Automatic mode returns here, so showWebPage stays false.
    if (mode == "3") {
        view.showDownloadInstall = true;
        view.line2 = message(77);
        if (in.english) {
            view.line1 = dotNetLine1;
            view.line3 = long35 ? "On average, this component takes about 15 minutes to "
                                  "download and install."
                                : "On average, this component takes about 8 minutes to download "
                                  "and install.";
        } else {
            view.line1 = message(74) + " " + in.requirementProgram;
            view.line3 = message(78);
        }
        return view;
    }
    view.showWebPage = true;
    if (!in.english) {
        view.line1 = message(74) + " " + in.requirementProgram;
        // Only a FLASH requirement with a known OCX version gets it added.
        if (!dotNet && !in.flashOcxVersion.empty())
            view.line1 += " " + in.flashOcxVersion + " OCX.";
        view.line2 = message(75);
        view.line3 = message(76);
        return view;
    }
    const char* endLine = "This installation program will end once the webpage opens.";
    if (dotNet) {
        view.line1 = dotNetLine1;
        view.line2 = "You can easily download and install this component by clicking the button "
                     "below.  You will be taken to a download webpage where you can then "
                     "download it.  Once downloaded, install the component and then restart "
                     "this installation program.";
    } else {
        view.line1 = !in.flashOcxVersion.empty()
                         ? "To install this program your computer must have as a minimum FLASH " +
                               in.flashOcxVersion + " OCX, which it does not currently have."
                         : "To install this program your computer must have FLASH installed, "
                           "which it does not currently have.";
        view.line2 = "You can download and install this component by clicking the button below. "
                     "This will take you to a webpage where you can download it. It will open in "
                     "Internet Explorer and will be set to download the ActiveX version of "
                     "FLASH. Follow the instructions to install and when done, restart this "
                     "installation program.";
        view.flashSmallLines = true;
    }
    view.line3 = endLine;
    return view;
}

std::string DownloadPageAddress(const std::string& requirementProgram,
                                const std::string& addtlInfo) {
    if (!IsDotNetRequirement(requirementProgram))
        return std::string(kRequirementServer) + "/reqflash.html";
    const std::string version = RequiredDotNetVersion(requirementProgram);
    // Versions below 2.0 never get the suffix: "1.1" with "-64" gives reqdotnet11.html, "2.0"
    // gives reqdotnet20-64.html.
    const std::string extra = CompareVersionText(version, "2.0") < 0 ? "" : addtlInfo;
    return std::string(kRequirementServer) + "/reqdotnet" + WithoutPoint(version) + extra + ".html";
}

ProgramCommand DownloaderCommand(const MissingRequirementInput& in) {
    const std::string version = RequiredDotNetVersion(in.requirementProgram);
    std::string line = std::string("/URL:") + kRequirementServer + "/reqlinks2.dat";
    if (CompareVersionText(version, "2.0") >= 0) {
        // Major 4 with minor 10 or 90, and major 5 with minor 0 to 2, each need their own minimum
        // Windows Installer, checked only for .NET 2.0 and later.
        const bool win9x = in.osMajor == 4 && (in.osMinor == 10 || in.osMinor == 90);
        const bool nt5 = in.osMajor == 5 && in.osMinor <= 2;
        if (win9x && InstallerOlderThan(in.windowsInstallerVersion, "2.0")) line += " /DL:MSI20";
        if (nt5 && InstallerOlderThan(in.windowsInstallerVersion, "3.0")) line += " /DL:MSI31";
    }
    // The .NET switch always comes last, e.g. "/DL:DOTNET35".
    return {in.downloaderPath, line + " /DL:DOTNET" + WithoutPoint(version)};
}

} // namespace qvl
