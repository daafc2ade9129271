// QVLun.dat: the exact text the installation leaves, and reading it back.

#include <gtest/gtest.h>

#include "fakes/memory_file_system.h"
#include "setup/steps/uninstall_file.h"
#include "setup/steps/uninstall_file_reader.h"

namespace qvl {
namespace {

// A patch-style run that sets every conditional line; the patch keeps the
// uninstaller out of the file list although it has uninstall support.
UninstallFileInput EveryLineInput() {
    // Version " 2.5 " carries blanks on both sides, and the expected text shows it trimmed:
    // "VERSION:2.5" and "For Tool 2.5". With installAs64Bit and is64BitWindows set but
    // processRegistryAs64Bit clear, the expected text has 64BITMODE:2. Because the type is Patch,
    // Uninstall-Tool.exe appears nowhere in the expected file list.
    UninstallFileInput in;
    in.name = "Tool";
    in.version = " 2.5 ";
    in.setupVersion = "1.0";
    in.installType = "Patch";
    in.declaredType = "Patch";
    in.uninstallerName = "Uninstall-Tool.exe";
    in.uninstallerPath = "C:\\Tool\\Uninstall-Tool.exe";
    in.upgradeIntoSameFolder = true;
    in.installScope = 1;
    in.installAs64Bit = true;
    in.is64BitWindows = true;
    in.processRegistryAs64Bit = false;
    in.languageBase = 400;
    in.overwriteFolderNumber = 2;
    in.systemBackupFolderNumber = 1;
    in.patchedUninstallFile = "C:\\Tool\\QVLun.dat";
    in.autoKeepExtraFiles = true;
    in.mainProgram = "C:\\Tool\\tool.exe";
    in.requiresElevatedAdmin = true;
    in.uninstallShellRefresh = 3;
    in.noVirtualStoreProcess = true;
    in.installedFiles = {"C:\\Tool\\a.dll", "C:\\Tool\\sub\\b.txt"};
    in.uninstallFileList = {"C:\\Tool\\*.log", "C:\\Users\\Public\\Desktop\\Tool.lnk"};
    in.createdFolders = {"C:\\Tool", "C:\\Tool\\sub"};
    in.oldRegistryStatements = {"DELETEKEY:HKEY_CURRENT_USER\\Software\\Tool\\Old"};
    in.uninstallRegistry = {"DELETEVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Path"};
    in.uninstallPrograms = {"C:\\Tool\\cleanup.exe /all"};
    in.madeProgramFolders = {"C:\\Apps\\Tool", "C:\\Apps"};
    return in;
}

// Every line ends in CRLF. In UNINSTALLFILES the installed files come in reverse input order
// (b.txt before a.dll), then the extra file list in its own order, then the created folders
// reversed, so C:\Tool\sub comes before C:\Tool and each folder follows its contents.
// REMOVEPROGRAMFOLDERS keeps input order. The closing line has a space before its stars only when
// a version is given, as the plain test's tail shows.
constexpr const char* kEveryLineText =
    "****************************************************************\r\n"
    "*UNINSTALL DEFINITION FILE                                     *\r\n"
    "*For Tool 2.5                                                  *\r\n"
    "*(Created with QVL Setup 1.0 - https://qvlsetup.example)               *\r\n"
    "****************************************************************\r\n"
    "\r\n"
    "<PROGRAMINFO>\r\n"
    "NAME:Tool\r\n"
    "VERSION:2.5\r\n"
    "TYPE:Patch\r\n"
    "MANUALUNINSTALLSUPPORT:YES\r\n"
    "REMPROGFOLDER:1\r\n"
    "OLDREMOVEDSAMEFOLDER:1\r\n"
    "ADMINREQ:1\r\n"
    "64BITMODE:2\r\n"
    "</PROGRAMINFO>\r\n"
    "\r\n"
    "<MISCELLANEOUS>\r\n"
    "LANGUAGE:400\r\n"
    "OVFOLDERNUM:2\r\n"
    "SFBFOLDERNUM:1\r\n"
    "ADDEDAUTORUNUNINSTALLTO:C:\\Tool\\QVLun.dat\r\n"
    "AUTOKEEPEXTRAFILES:1\r\n"
    "MAINPROG:C:\\Tool\\tool.exe\r\n"
    "REQUIRESELEVATEDADMIN:1\r\n"
    "UNINSTALLSHELLREFRESH:3\r\n"
    "NOVIRTUALSTOREPROCESS:1\r\n"
    "</MISCELLANEOUS>\r\n"
    "\r\n"
    "<UNINSTALLFILES>\r\n"
    "C:\\Tool\\sub\\b.txt\r\n"
    "C:\\Tool\\a.dll\r\n"
    "C:\\Tool\\*.log\r\n"
    "C:\\Users\\Public\\Desktop\\Tool.lnk\r\n"
    "C:\\Tool\\sub\r\n"
    "C:\\Tool\r\n"
    "</UNINSTALLFILES>\r\n"
    "\r\n"
    "<REGISTRY>\r\n"
    "DELETEKEY:HKEY_CURRENT_USER\\Software\\Tool\\Old\r\n"
    "DELETEVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Path\r\n"
    "</REGISTRY>\r\n"
    "\r\n"
    "<RUNPROGRAMS>\r\n"
    "C:\\Tool\\cleanup.exe /all\r\n"
    "</RUNPROGRAMS>\r\n"
    "\r\n"
    "<REMOVEPROGRAMFOLDERS>\r\n"
    "C:\\Apps\\Tool\r\n"
    "C:\\Apps\r\n"
    "</REMOVEPROGRAMFOLDERS>\r\n"
    "\r\n"
    "*****END OF UNINSTALL DEFINITION FILE FOR Tool 2.5 *****\r\n";

TEST(UninstallFileText, EveryConditionalLineInItsPlace) {
    // Compares the whole text byte for byte, so any change to order, spacing or line endings fails
    // here.
    EXPECT_EQ(UninstallFileText(EveryLineInput()), kEveryLineText);
}

TEST(UninstallFileText, PlainInstallLeavesOutTheOptionalLines) {
    // Fields left unset show the defaults the writer uses, such as LANGUAGE:100 and
    // UNINSTALLSHELLREFRESH:0 checked below.
    UninstallFileInput in;
    in.name = "Tool";
    in.setupVersion = "1.0";
    in.installType = "Application";
    in.declaredType = "Application";
    in.uninstallerName = "Uninstall-Tool.exe";
    in.uninstallerPath = "C:\\Tool\\Uninstall-Tool.exe";
    in.programPathMade = true;
    in.installAs64Bit = true; // on a 32-bit system: mode 0
    in.installedFiles = {"C:\\Tool\\a.exe"};
    in.createdFolders = {"C:\\Tool"};
    const std::string text = UninstallFileText(in);
    // For a non-patch install the uninstaller path follows the installed files and comes before
    // the folders. REGISTRY is written even when empty, while RUNPROGRAMS and REMOVEPROGRAMFOLDERS
    // are left out. With no version, the closing line has no space before its stars.
    const std::string tail = "<UNINSTALLFILES>\r\n"
                             "C:\\Tool\\a.exe\r\n"
                             "C:\\Tool\\Uninstall-Tool.exe\r\n"
                             "C:\\Tool\r\n"
                             "</UNINSTALLFILES>\r\n"
                             "\r\n"
                             "<REGISTRY>\r\n"
                             "</REGISTRY>\r\n"
                             "\r\n"
                             "*****END OF UNINSTALL DEFINITION FILE FOR Tool*****\r\n";
    // Streaming the text on failure shows the whole generated file.
    EXPECT_TRUE(text.ends_with(tail)) << text;
    // Each of these optional lines or sections needs its input field set before it appears.
    for (const char* absent : {"OLDREMOVEDSAMEFOLDER", "OVFOLDERNUM", "SFBFOLDERNUM",
                               "ADDEDAUTORUN", "AUTOKEEPEXTRAFILES", "MAINPROG", "NOVIRTUALSTORE",
                               "<RUNPROGRAMS>", "<REMOVEPROGRAMFOLDERS>"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // These lines appear unconditionally, with 0 or the default where the input leaves the field
    // unset.
    for (const char* present : {"REMPROGFOLDER:1\r\n", "ADMINREQ:0\r\n", "64BITMODE:0\r\n",
                                "MANUALUNINSTALLSUPPORT:YES\r\n", "LANGUAGE:100\r\n",
                                "REQUIRESELEVATEDADMIN:0\r\n", "UNINSTALLSHELLREFRESH:0\r\n"}) {
        EXPECT_NE(text.find(present), std::string::npos) << present;
    }

    in.uninstallerName.clear(); // uninstall support off
    // Registry processed as 64-bit on 64-bit Windows yields mode 1. The three flags thus give 0, 1
    // or 2 across the two tests.
    in.processRegistryAs64Bit = in.is64BitWindows = true;
    const std::string without = UninstallFileText(in);
    EXPECT_NE(without.find("MANUALUNINSTALLSUPPORT:NO\r\n"), std::string::npos);
    EXPECT_NE(without.find("64BITMODE:1\r\n"), std::string::npos);
    // Without an uninstaller name, its path is not added to the file list even though
    // uninstallerPath is still set.
    EXPECT_EQ(without.find("Uninstall-Tool.exe"), std::string::npos);
}

// A value that held a line break must not smuggle a statement of its own into the file.
TEST(UninstallFileText, AnEntryEndsAtItsFirstLineBreak) {
    UninstallFileInput in;
    in.name = "Tool";
    // The part after "\n" would otherwise become a separate file entry pointing outside the
    // install folder.
    in.installedFiles = {"C:\\Tool\\a.txt\nC:\\Windows\\win.ini"};
    // The first entry is cut at "\r\n" and the second at a lone "\r". Both carriage returns and
    // line feeds end an entry.
    in.uninstallRegistry = {
        "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Note<TO>first\r\n"
        "DELETEKEY:HKEY_LOCAL_MACHINE\\SOFTWARE\\Victim",
        "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Other<TO>one\rtwo"};
    // Writes and then reads back, so the check covers what the reader would act on, not just the
    // raw text.
    const UninstallDefinition d = ReadUninstallFile(UninstallFileText(in));
    // No problems means the text after each break did not reach the file as a separate line.
    EXPECT_TRUE(d.problems.empty());
    EXPECT_EQ(d.files, std::vector<std::string>{"C:\\Tool\\a.txt"});
    EXPECT_EQ(d.registry, (std::vector<std::string>{
                              "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Note<TO>first",
                              "SETKEYVALUE:HKEY_CURRENT_USER\\Software\\Tool<VALUE>Other<TO>one"}));
}

TEST(UninstallFileText, HeaderBoxWidthFollowsTheDisplayName) {
    // Each case maps a name length to the length of the "*For ..." line, measured without its
    // CRLF.
    struct Case {
        std::size_t nameLength;
        std::size_t lineLength;
    } cases[] = {{1, 64}, {58, 64}, {59, 66}, {70, 77}};
    for (const Case& c : cases) {
        UninstallFileInput in;
        in.name = std::string(c.nameLength, 'N');
        const std::string text = UninstallFileText(in);
        // Finds the header line and cuts it at its CRLF. Fields other than the name are left empty
        // so only the name affects the width.
        const std::size_t start = text.find("*For ");
        const std::string line = text.substr(start, text.find("\r\n", start) - start);
        EXPECT_EQ(line.size(), c.lineLength) << c.nameLength;
        EXPECT_TRUE(line.ends_with(c.nameLength == 58  ? "N*"
                                   : c.nameLength < 58 ? " *"
                                                       : "N *"))
            << line;
    }
}

// The plain name is used while free. Once it exists, numbered names are tried from 1 upward.
TEST(UninstallFilePath, EachInstallIntoTheFolderGetsItsOwnFile) {
    fakes::MemoryFileSystem files;
    files.AddFolder("C:\\Tool");
    EXPECT_EQ(GetUninstallFilePath(files, "C:\\Tool"), "C:\\Tool\\QVLun.dat");
    // The existing file's hidden and read-only attributes do not stop it from counting as taken.
    files.AddFile("C:\\Tool\\QVLun.dat", "first", fileattr::kHidden | fileattr::kReadOnly);
    EXPECT_EQ(GetUninstallFilePath(files, "C:\\Tool"), "C:\\Tool\\QVLun1.dat");
    for (int n = 1; n <= 999; ++n)
        files.AddFile("C:\\Tool\\QVLun" + std::to_string(n) + ".dat");
    // With QVLun1 to QVLun999 all present, the expected result is QVLun999.dat. The numbering goes
    // no higher than 999.
    EXPECT_EQ(GetUninstallFilePath(files, "C:\\Tool"), "C:\\Tool\\QVLun999.dat");
}

TEST(WriteUninstallFile, WritesHiddenReadOnlyAndLeavesTheFirstFileAlone) {
    fakes::MemoryFileSystem files;
    files.AddFile("C:\\Tool\\QVLun.dat", "first", fileattr::kHidden | fileattr::kReadOnly);
    // Resolves to QVLun1.dat because QVLun.dat already exists.
    const std::string path = GetUninstallFilePath(files, "C:\\Tool");
    ASSERT_EQ(WriteUninstallFile(files, path, EveryLineInput()), winerr::kSuccess);
    EXPECT_EQ(files.ContentOf(path), kEveryLineText);
    // The new file gets exactly hidden plus read-only, with no other attribute bits.
    EXPECT_EQ(files.GetAttributes(path).attributes, fileattr::kHidden | fileattr::kReadOnly);
    // The earlier install's file keeps its content, so a second install into the same folder does
    // not disturb the first one's record.
    EXPECT_EQ(files.ContentOf("C:\\Tool\\QVLun.dat"), "first");

    // Rewriting the same path clears the read-only mark first.
    EXPECT_EQ(WriteUninstallFile(files, path, EveryLineInput()), winerr::kSuccess);
    // A missing folder is reported as kPathNotFound rather than being created.
    EXPECT_EQ(WriteUninstallFile(files, "C:\\Missing\\QVLun.dat", EveryLineInput()),
              winerr::kPathNotFound);
}

TEST(ReadUninstallFile, ReadsBackWhatTheWriterWrote) {
    // Reads the exact text the writer test expects, so writer and reader are checked against the
    // same bytes.
    const UninstallDefinition d = ReadUninstallFile(kEveryLineText);
    EXPECT_TRUE(d.problems.empty()) << d.problems.front().reason;
    EXPECT_TRUE(d.complete);
    // DisplayName joins name and version with one space.
    EXPECT_EQ(d.DisplayName(), "Tool 2.5");
    EXPECT_EQ(d.type, "Patch");
    EXPECT_TRUE(d.manualUninstallSupport);
    EXPECT_TRUE(d.removeProgramFolder);
    EXPECT_TRUE(d.oldRemovedSameFolder);
    EXPECT_TRUE(d.adminRequired);
    // The mode comes back as a number, not a flag, since 0, 1 and 2 all occur.
    EXPECT_EQ(d.sixtyFourBitMode, 2);
    EXPECT_EQ(d.languageBase, 400);
    EXPECT_EQ(d.overwriteFolderNumber, 2);
    EXPECT_EQ(d.systemBackupFolderNumber, 1);
    EXPECT_EQ(d.addedAutorunUninstallTo, "C:\\Tool\\QVLun.dat");
    EXPECT_TRUE(d.autoKeepExtraFiles);
    EXPECT_EQ(d.mainProgram, "C:\\Tool\\tool.exe");
    EXPECT_TRUE(d.requiresElevatedAdmin);
    EXPECT_EQ(d.uninstallShellRefresh, 3);
    EXPECT_TRUE(d.noVirtualStoreProcess);
    EXPECT_EQ(d.files, (std::vector<std::string>{
                           "C:\\Tool\\sub\\b.txt", "C:\\Tool\\a.dll", "C:\\Tool\\*.log",
                           "C:\\Users\\Public\\Desktop\\Tool.lnk", "C:\\Tool\\sub", "C:\\Tool"}));
    // Only the count is checked here. The statements themselves are parsed by the uninstaller's
    // registry statement tests.
    EXPECT_EQ(d.registry.size(), 2u);
    EXPECT_EQ(d.runPrograms, std::vector<std::string>{"C:\\Tool\\cleanup.exe /all"});
    EXPECT_EQ(d.removeProgramFolders, (std::vector<std::string>{"C:\\Apps\\Tool", "C:\\Apps"}));
}

// One line placed in a section of an otherwise sound file: accepted or reported.
TEST(ReadUninstallFile, BadLinesAreSkippedAndReported) {
    struct Case {
        const char* section;
        const char* line;
        // The reason text is compared exactly, so changing a message string breaks this table.
        const char* reason; // nullptr: accepted
    } cases[] = {
        {"PROGRAMINFO", "64BITMODE:3", "value not understood"},
        {"PROGRAMINFO", "REMPROGFOLDER:yes", "value not understood"},
        {"PROGRAMINFO", "MANUALUNINSTALLSUPPORT:maybe", "value not understood"},
        {"PROGRAMINFO", "COLOUR:blue", "unknown setting"},
        {"PROGRAMINFO", "just words", "not a setting"},
        {"PROGRAMINFO", "admInreq:1", nullptr},
        {"MISCELLANEOUS", "LANGUAGE:150", "value not understood"},
        {"MISCELLANEOUS", "LANGUAGE:1300", "value not understood"},
        {"MISCELLANEOUS", "OVFOLDERNUM:two", "value not understood"},
        {"MISCELLANEOUS", "ADDEDAUTORUNUNINSTALLTO:QVLun.dat", "not a full path"},
        {"MISCELLANEOUS", "UNINSTALLSHELLREFRESH: 2 ", nullptr},
        {"UNINSTALLFILES", "relative\\file.txt", "not a full path"},
        {"UNINSTALLFILES", "\\rooted\\on\\no\\drive.txt", "not a full path"},
        {"UNINSTALLFILES", "\\\\server\\share\\file.txt", nullptr},
        {"UNINSTALLFILES", "  C:\\Tool\\padded.txt\t", nullptr},
        {"REGISTRY", "ERASEKEY:HKEY_CURRENT_USER\\Software\\Tool", "not a registry statement"},
        {"REGISTRY", "deletekey:HKEY_CURRENT_USER\\Software\\Tool", nullptr},
        {"REMOVEPROGRAMFOLDERS", "Apps", "not a full path"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<") + c.section + ">\r\n" + c.line + "\r\n</" +
                                 c.section + ">\r\n*****END OF UNINSTALL DEFINITION FILE*****";
        const UninstallDefinition d = ReadUninstallFile(text);
        if (!c.reason) {
            EXPECT_TRUE(d.problems.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(d.problems.size(), 1u) << c.line;
        EXPECT_EQ(d.problems[0].lineNumber, 2) << c.line;
        EXPECT_EQ(d.problems[0].line, c.line);
        EXPECT_EQ(d.problems[0].reason, c.reason) << c.line;
        // A refused line contributes nothing to any list; reading goes on past it.
        EXPECT_TRUE(d.files.empty() && d.registry.empty() && d.removeProgramFolders.empty());
    }
}

TEST(ReadUninstallFile, BrokenStructureIsReportedAndTheRestStillRead) {
    // Uses bare "\n" line endings, which the reader also accepts. The stray "</REGISTRY>" does not
    // close UNINSTALLFILES, so the "<REGISTRY>" after it counts as opened inside another section.
    // Its statement is still read, as registry.size() of 1 shows.
    const UninstallDefinition d = ReadUninstallFile("stray text\n"
                                                    "<UNINSTALLFILES>\n"
                                                    "C:\\Tool\\a.txt\n"
                                                    "</REGISTRY>\n"
                                                    "<REGISTRY>\n"
                                                    "CREATEKEY:HKEY_CURRENT_USER\\Software\\X\n");
    // complete is false here; the expected problems include both the unclosed section and the
    // missing closing line.
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.files, std::vector<std::string>{"C:\\Tool\\a.txt"});
    EXPECT_EQ(d.registry.size(), 1u);
    std::vector<std::string> reasons;
    for (const auto& p : d.problems)
        reasons.push_back(p.reason);
    // Problems come in file order, one per fault, and reading continues after each of them.
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "text outside any section", "closing tag of a section that is not open",
                           "section opened inside another one", "the last section is not closed",
                           "the file ends without its closing line"}));
}

} // namespace
} // namespace qvl
