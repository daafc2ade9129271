// The line a settings or item report is about: the publishers' check prints it, setup does not.

#include <gtest/gtest.h>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

// Read() puts <PROGRAMINFO> on lines 1 to 3 (NAME on 2) and, unless the body has its own,
// <INSTALL> on lines 4 to 6; ReadSection's marker is then line 7 and its first statement line 8.
class ReportLines : public ItemsTest {};

TEST_F(ReportLines, AFatalReportNamesTheLineThatStoppedTheReading) {
    struct Case {
        const char* what;
        const char* section; // null: `body` is the whole text after <PROGRAMINFO>
        std::string body;
        int line;
        std::string programInfo = ""; // more <PROGRAMINFO> lines, after NAME
    };
    const Case cases[] = {
        {"HD without unit", "PREREQUISITES", "VIDEOBIT:16\nHD:500", 9},
        {"CPU without unit", "PREREQUISITES", "RAM:1M\nCPU:2", 9},
        {"VIDEORES without x", "PREREQUISITES", "VIDEORES:800", 8},
        {"FLASH version too long", "PREREQUISITES", "FLASHOCXVERSION:7.0", 8},
        {"both FLASH flags: the later one", "PREREQUISITES",
         "FLASHEXIST:1\nFLASHOCXVERSION:7\nVIDEOBIT:16", 9},
        {"unreadable number", "MISCELLANEOUS", "KEEPLOGFILE:1\nAUTOKEEPEXTRAFILES:x", 9},
        {"association past capacity", "MISCELLANEOUS",
         Numbered(51, "FILETYPEASSOCIATE:.e", "<WITH>p.exe"), 58},
        {"upgrade list past capacity", nullptr, "", 2 + 101,
         Numbered(101, "PATCHTHIS:old", ".exe")},
        {"wildcard into the system folder", nullptr,
         "<INSTALL>\na<TO>b\n*.dll<TO><SYSTEMFOLDER32BIT>\n</INSTALL>", 6},
        {"install section without files: its marker", nullptr, "<INSTALL>\n</INSTALL>", 4},
        {"<RECURSIVE> in uninstall files", "UNINSTALLFILES", "a.txt\nlogs<RECURSIVE>", 9},
        {"line number past 16 bits", "REGISTRY", "SETKEYVALUE:K<VALUE>V<TO>d<USING>f<LINENUM>70000",
         8},
        {"run programs past capacity", "RUNPROGRAMS", Numbered(101, "p", ".exe"), 108},
        {"unreadable disclaimer type", "DISCLAIMER", "text\n\nDISCLAIMERTYPE:99999", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = SetupSettings{};
        items.Clear();
        programInfo = c.programInfo.empty() ? "NAME:Tool" : "NAME:Tool\n" + c.programInfo;
        const SettingsOutcome outcome =
            c.section == nullptr ? Read(c.body) : ReadSection(c.section, c.body);
        ASSERT_TRUE(outcome.fatal);
        EXPECT_EQ(outcome.fatal->line, c.line) << outcome.fatal->text;
    }
}

TEST_F(ReportLines, MissingNameNamesItsSectionAndNoticesTheirOwnLine) {
    programInfo = "VERSION:1";
    const SettingsOutcome noName = Read("");
    ASSERT_TRUE(noName.fatal);
    EXPECT_EQ(noName.fatal->text, kMissingNameText);
    EXPECT_EQ(noName.fatal->line, 1);

    programInfo = "NAME:Tool";
    const SettingsOutcome incomplete = ReadSection(
        "REGISTRY",
        "CREATEKEY:K\nSETKEYVALUE:K<VALUE>V\nSETKEYVALUE:K<VALUE>V<TO>d\nDELETEKEY:K<TO>");
    ASSERT_TRUE(incomplete.ok());
    ASSERT_EQ(incomplete.reports.size(), 1u);
    EXPECT_EQ(incomplete.reports[0].line, 9);
}

} // namespace
} // namespace qvl::testing
