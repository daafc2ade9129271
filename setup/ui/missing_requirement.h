#pragma once
// What the missing-component window shows and does: the way a missing .NET
// Framework or Flash player is offered (its web page, or the downloader), the
// texts of the window, the page address and the downloader's command line.

#include "setup/environment/internet_connection.h"
#include "setup/platform/program_command.h"

#include <functional>
#include <string>

namespace qvl {

// The maker's web server, where the requirement list and the download pages lie: the build
// setting QVL_REQUIREMENT_SERVER (setup/CMakeLists.txt), the reserved example address unless
// the publisher of this setup program sets another when building.
extern const char kRequirementServer[];

struct MissingRequirementInput {
    std::string requirementProgram;  // ".NET Framework 3.5" or "FLASH"
    std::string requirementDownload; // "1", "2" or "3"
    bool is64BitWindows = false;
    bool downloaderPresent = false; // QVLIU.exe in the temporary folder
    InternetConnection connection;
    bool english = true;
    std::string flashOcxVersion; // FLASHOCXVERSION
    std::string windowsInstallerVersion;
    int osMajor = 0, osMinor = 0;
    std::string downloaderPath; // TempFolder\QVLIU.exe
};

struct MissingRequirementView {
    std::string download;  // the way chosen: "2" web page, "3" automatic
    std::string addtlInfo; // "-64" on 64-bit Windows
    std::string caption, heading, cancelText;
    std::string line1, line2, line3;
    bool flashSmallLines = false; // Flash's English lines 2 and 3 in 10-point type
    bool showDownloadInstall = false;
    bool showWebPage = false;
};

using MessageText = std::function<std::string(int)>;

bool IsDotNetRequirement(const std::string& requirementProgram);
// The version of a .NET requirement: its last three characters.
std::string RequiredDotNetVersion(const std::string& requirementProgram);

MissingRequirementView PresentMissingRequirement(MissingRequirementInput input,
                                                 const MessageText& message);

// "/reqflash.html" or "/reqdotnet20-64.html" on the maker's server.
std::string DownloadPageAddress(const std::string& requirementProgram,
                                const std::string& addtlInfo);

// The downloader and its switches; for .NET 2.0 and later on Windows 98/ME and
// 2000/XP/2003 it fetches Windows Installer first when that is too old.
ProgramCommand DownloaderCommand(const MissingRequirementInput& input);

} // namespace qvl
