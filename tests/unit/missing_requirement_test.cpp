// The missing-component window's way, texts, page and downloader command line.

#include <gtest/gtest.h>

#include "setup/ui/missing_requirement.h"

namespace qvl {
namespace {

std::string Message(int n) {
    return "m" + std::to_string(n);
}

// Each case gives the asked way and the one the view must choose. Asked "1" for .NET 2.0 on 32-bit
// Windows becomes "3" only with a LAN connection and the downloader present. A modem, no
// downloader, no connection or 64-bit Windows each give "2". For .NET 3.5, "3" holds on 64-bit,
// and an asked "2" stays "2".
TEST(MissingRequirement, WayDependsOnConnectionDownloaderAndWidth) {
    struct Case {
        const char* program;
        const char* asked;
        bool is64, downloader, connected;
        const char* type;
        const char* chosen;
    } cases[] = {
        {".NET Framework 2.0", "1", false, true, true, "LAN", "3"},
        {".NET Framework 2.0", "1", false, true, true, "Modem", "2"},
        {".NET Framework 2.0", "1", false, false, true, "LAN", "2"},
        {".NET Framework 2.0", "3", false, true, false, "", "2"},
        {".NET Framework 2.0", "3", true, true, true, "LAN", "2"}, // 64-bit: the page
        {".NET Framework 3.5", "3", true, true, true, "LAN", "3"},
        {".NET Framework 3.5", "2", false, true, true, "LAN", "2"},
    };
    // A fresh input for every case, so no field from an earlier case changes the chosen way.
    for (const Case& c : cases) {
        MissingRequirementInput in;
        in.requirementProgram = c.program;
        in.requirementDownload = c.asked;
        in.is64BitWindows = c.is64;
        in.downloaderPresent = c.downloader;
        in.connection = {c.connected, c.type};
        const MissingRequirementView view = PresentMissingRequirement(in, Message);
        EXPECT_EQ(view.download, c.chosen) << c.program << " " << c.asked;
        // The install button follows way "3" and the web page follows way "2". One chosen way
        // cannot be both, so at most one of the two shows.
        EXPECT_EQ(view.showDownloadInstall, view.download == "3");
        EXPECT_EQ(view.showWebPage, view.download == "2");
    }
}

// The English texts are built whole, while other languages take numbered messages. The caption
// comes from message 73 even in English.
TEST(MissingRequirement, TextsInEnglishAndOtherLanguages) {
    MissingRequirementInput in;
    in.requirementProgram = ".NET Framework 3.5";
    in.requirementDownload = "2";
    MissingRequirementView view = PresentMissingRequirement(in, Message);
    EXPECT_EQ(view.caption, "m73");
    EXPECT_EQ(view.line1, "To install this program your computer must have the .NET Framework "
                          "3.5, which it does not currently have.");
    EXPECT_EQ(view.line3, "This installation program will end once the webpage opens.");

    // Outside English, line1 joins message 74 and the program name with one blank between them.
    in.english = false;
    view = PresentMissingRequirement(in, Message);
    EXPECT_EQ(view.heading, "m25");
    EXPECT_EQ(view.cancelText, "m28");
    EXPECT_EQ(view.line1, "m74 .NET Framework 3.5");
    EXPECT_EQ(view.line2, "m75");

    // For FLASH the OCX version is added: "FLASH 9 OCX." after message 74. The English sentence
    // says "as a minimum" and turns on the smaller FLASH lines.
    in.requirementProgram = "FLASH";
    in.flashOcxVersion = "9";
    EXPECT_EQ(PresentMissingRequirement(in, Message).line1, "m74 FLASH 9 OCX.");
    in.english = true;
    view = PresentMissingRequirement(in, Message);
    EXPECT_EQ(view.line1, "To install this program your computer must have as a minimum FLASH 9 "
                          "OCX, which it does not currently have.");
    EXPECT_TRUE(view.flashSmallLines);

    // With the downloader, a LAN connection and way "3", line2 becomes message 77 and line3 gives
    // the download time, even in English.
    in.requirementProgram = ".NET Framework 3.5";
    in.requirementDownload = "3";
    in.downloaderPresent = true;
    in.connection = {true, "LAN"};
    view = PresentMissingRequirement(in, Message);
    EXPECT_EQ(view.line2, "m77");
    EXPECT_EQ(view.line3,
              "On average, this component takes about 15 minutes to download and install.");
}

// The ".NET Framework 2.0" page keeps the "-64" suffix while 1.1 drops it, and FLASH has a page of
// its own.
TEST(MissingRequirement, PagesAndDownloaderCommandLine) {
    EXPECT_EQ(DownloadPageAddress(".NET Framework 2.0", "-64"),
              std::string(kRequirementServer) + "/reqdotnet20-64.html");
    EXPECT_EQ(DownloadPageAddress(".NET Framework 1.1", "-64"),
              std::string(kRequirementServer) + "/reqdotnet11.html");
    EXPECT_EQ(DownloadPageAddress("FLASH", ""), std::string(kRequirementServer) + "/reqflash.html");

    // Windows 5.1 with Windows Installer 2.0 makes the command ask for MSI31 before DOTNET20. The
    // program path is quoted because it holds a blank.
    MissingRequirementInput xp;
    xp.requirementProgram = ".NET Framework 2.0";
    xp.osMajor = 5;
    xp.osMinor = 1;
    xp.windowsInstallerVersion = "2.0";
    // A temporary folder with blanks (C:\Documents and Settings\...) stays one program path.
    xp.downloaderPath = "C:\\Temp Folder\\QVLIU.exe";
    EXPECT_EQ(CommandLineText(DownloaderCommand(xp)),
              std::string("\"C:\\Temp Folder\\QVLIU.exe\" /URL:") + kRequirementServer +
                  "/reqlinks2.dat /DL:MSI31 /DL:DOTNET20");
    // With Windows Installer 3.1 already present, no MSI download appears in the arguments.
    xp.windowsInstallerVersion = "3.1";
    EXPECT_EQ(DownloaderCommand(xp).arguments.find("MSI"), std::string::npos);
}

} // namespace
} // namespace qvl
