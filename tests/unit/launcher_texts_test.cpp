// The launcher's texts: its command line and setup's, the return files' lines, and the
// definition's say on elevation.

#include <gtest/gtest.h>

#include "launcher/elevation_choice.h"
#include "launcher/launcher_arguments.h"
#include "launcher/return_commands.h"

namespace qvl::launcher {
namespace {

// CallerArguments drops the program name, quoted or not, and the blanks after it. After a closing
// quote no blank is needed, and a quote that never closes swallows the whole line, leaving
// nothing.
TEST(LauncherArguments, TakesWhatFollowsTheProgramName) {
    const struct {
        const char* commandLine;
        const char* arguments;
    } cases[] = {
        {"\"C:\\My Downloads\\Hello Tool.exe\" /QUIET /DIR=\"C:\\A B\"", "/QUIET /DIR=\"C:\\A B\""},
        {"C:\\Downloads\\hello.exe   /quiet", "/quiet"},
        {"\"C:\\Downloads\\hello.exe\"/QUIET", "/QUIET"},
        {"\"C:\\Downloads\\hello.exe\"", ""},
        {"hello.exe", ""},
        {"\"C:\\unclosed quote /QUIET", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallerArguments(c.commandLine), c.arguments) << c.commandLine;
}

// SetupArguments puts /BS first, the caller's text unchanged next, and the package path last
// inside a quoted /PACKAGE= switch. With no caller text, one space separates the two.
TEST(LauncherArguments, HandsSetupTheCallersSwitchesBetweenBsAndThePackage) {
    EXPECT_EQ(SetupArguments("/QUIET /DIR=\"C:\\A B\"", "D:\\My Downloads\\Hello Tool.exe"),
              "/BS /QUIET /DIR=\"C:\\A B\" \"/PACKAGE=D:\\My Downloads\\Hello Tool.exe\"");
    EXPECT_EQ(SetupArguments("", "D:\\hello.exe"), "/BS \"/PACKAGE=D:\\hello.exe\"");
}

TEST(LauncherArguments, ReadsQuietAsSetupDoes) {
    // The switch is matched without regard to case and anywhere among the others.
    EXPECT_TRUE(IsQuietRun("/quiet"));
    EXPECT_TRUE(IsQuietRun("/NOAUTORUN /QUIET"));
    EXPECT_FALSE(IsQuietRun(""));
    // A folder's name is never a switch.
    EXPECT_FALSE(IsQuietRun("/DIR=\"C:\\Tools /QUIET\""));
    // Here QUIET is part of the value after /DIR=, not a switch of its own.
    EXPECT_FALSE(IsQuietRun("/DIR=C:\\QUIET"));
}

// ReturnCommands splits on CRLF or a bare LF, trims blanks at both ends, drops lines left empty
// and keeps a last line that has no line end.
TEST(ReturnCommands, KeepsTheLinesThatSaySomething) {
    EXPECT_EQ(ReturnCommands("C:\\App\\app.exe /first\r\n\r\n   \r\nC:\\App\\readme.txt\n"
                             "  C:\\App\\last.exe  "),
              (std::vector<std::string>{"C:\\App\\app.exe /first", "C:\\App\\readme.txt",
                                        "C:\\App\\last.exe"}));
    EXPECT_TRUE(ReturnCommands("").empty());
}

// OpeningOf sorts a line three ways. Programs given by full or UNC path are split into program,
// arguments and folder, and quotes let a folder name contain .exe. A program named without a full
// path is refused but still split. Anything else is a document, with the folder it is in, or none
// for a URL.
TEST(ReturnCommands, OpensProgramsByFullPathAndEverythingElseThroughTheShell) {
    using Kind = Opening::Kind;
    const struct {
        const char* line;
        Kind kind;
        const char* program;
        const char* arguments;
        const char* folder;
    } cases[] = {
        {"C:\\Program Files\\Hello\\hello.exe /first run", Kind::Program,
         "C:\\Program Files\\Hello\\hello.exe", "/first run", "C:\\Program Files\\Hello"},
        {"\"C:\\Tools\\a.exe dir\\run.exe\" -x", Kind::Program, "C:\\Tools\\a.exe dir\\run.exe",
         "-x", "C:\\Tools\\a.exe dir"},
        {"C:\\WINDOWS\\notepad.exe C:\\App\\readme.txt", Kind::Program, "C:\\WINDOWS\\notepad.exe",
         "C:\\App\\readme.txt", "C:\\WINDOWS"},
        {"\\\\server\\share\\tool.bat", Kind::Program, "\\\\server\\share\\tool.bat", "",
         "\\\\server\\share"},
        // Never searched for in the current folder or the PATH.
        {"hello.exe /first", Kind::Refused, "hello.exe", "/first", ""},
        {"tools\\setupdb.exe", Kind::Refused, "tools\\setupdb.exe", "", ""},
        {"C:\\App\\manual.html", Kind::Document, "", "", "C:\\App"},
        {"http://example.org/welcome", Kind::Document, "", "", ""},
    };
    for (const auto& c : cases) {
        const Opening opening = OpeningOf(c.line);
        EXPECT_EQ(opening.kind, c.kind) << c.line;
        EXPECT_EQ(opening.folder, c.folder) << c.line;
        // Kind and folder are checked for every case, then either the whole line kept as the
        // document or the split program.
        if (c.kind == Kind::Document) {
            EXPECT_EQ(opening.document, c.line);
        } else {
            EXPECT_EQ(opening.program.program, c.program) << c.line;
            EXPECT_EQ(opening.program.arguments, c.arguments) << c.line;
        }
    }
}

// SetupNeedsElevation reads ALLOWNONADMIN in PREREQUISITES without regard to case, and a later 0
// undoes an earlier 1. It stays elevated when BYPASSADMINCHECK:1 is present or the key sits in
// another section.
TEST(ElevationChoice, OnlyAPackageThatLetsAUserInstallForHimselfStartsWithoutElevation) {
    const std::string head = "<PROGRAMINFO>\r\nNAME:Hello\r\n</PROGRAMINFO>\r\n"
                             "<INSTALL>\r\nhello.exe<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n";
    const struct {
        std::string prerequisites;
        bool elevated;
    } cases[] = {
        {"", true},
        {"<PREREQUISITES>\r\nALLOWNONADMIN:1\r\n</PREREQUISITES>\r\n", false},
        {"<PREREQUISITES>\r\nallownonadmin:1\r\n</PREREQUISITES>\r\n", false},
        {"<PREREQUISITES>\r\nALLOWNONADMIN:0\r\n</PREREQUISITES>\r\n", true},
        {"<PREREQUISITES>\r\nALLOWNONADMIN:1\r\nALLOWNONADMIN:0\r\n</PREREQUISITES>\r\n", true},
        // Without the administrator test every install is one for all users.
        {"<PREREQUISITES>\r\nALLOWNONADMIN:1\r\nBYPASSADMINCHECK:1\r\n</PREREQUISITES>\r\n",
         true},
        // Read where setup reads it, nowhere else.
        {"<GUI>\r\nALLOWNONADMIN:1\r\n</GUI>\r\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupNeedsElevation(head + c.prerequisites), c.elevated) << c.prerequisites;
    // What setup cannot read it reports itself, started as its manifest asks.
    EXPECT_TRUE(SetupNeedsElevation("ALLOWNONADMIN:1\r\n"));
    // Empty text gives elevation as well.
    EXPECT_TRUE(SetupNeedsElevation(""));
}

} // namespace
} // namespace qvl::launcher
