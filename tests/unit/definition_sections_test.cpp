#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/definition/sections.h"

namespace qvl {
namespace {

const std::vector<std::string> kMinimal = {
    "<PROGRAMINFO>", "NAME:Tool", "</PROGRAMINFO>", "<INSTALL>", "a.exe<TO><PROGRAMFOLDER>",
    "</INSTALL>"};

DefinitionLines With(std::vector<std::string> extra) {
    std::vector<std::string> all = kMinimal;
    all.insert(all.end(), extra.begin(), extra.end());
    return DefinitionLines(all);
}

TEST(LocateSections, FindsEveryMarkerAnywhereInTheTrimmedUpperCasedLine) {
    const DefinitionLines lines = With({"  <links>  ", "x", "</Links>", "<GUI></GUI>"});
    const SectionsResult result = LocateSections(lines);
    EXPECT_FALSE(result.fatal);
    EXPECT_EQ(result.ranges[Block::ProgramInfo], (SectionRange{1, 3}));
    EXPECT_EQ(result.ranges[Block::Install], (SectionRange{4, 6}));
    EXPECT_EQ(result.ranges[Block::Links], (SectionRange{7, 9}));
    EXPECT_EQ(result.ranges[Block::Gui], (SectionRange{10, 10})); // one line, several markers
    EXPECT_EQ(result.ranges[Block::Registry], (SectionRange{0, 0}));
}

TEST(LocateSections, TheLastLineWithAMarkerWins) {
    const DefinitionLines lines = With({"<LINKS>", "</LINKS>", "PUBLISHER:Makes <LINKS> better"});
    EXPECT_EQ(LocateSections(lines).ranges[Block::Links], (SectionRange{9, 8}));
}

TEST(LocateSections, ClosingAndLongerMarkersDoNotMatchTheShortOnes) {
    // "</PROGRAMINFO>" holds no "<PROGRAMINFO>", "<UNINSTALLFILES>" no "<INSTALL>".
    const DefinitionLines lines = With(
        {"<UNINSTALLFILES>", "</UNINSTALLFILES>", "<UNINSTALLREGISTRY>", "<UNINSTALLRUNPROGRAMS>"});
    const SectionsResult result = LocateSections(lines);
    EXPECT_EQ(result.ranges[Block::ProgramInfo], (SectionRange{1, 3}));
    EXPECT_EQ(result.ranges[Block::Install], (SectionRange{4, 6}));
    EXPECT_EQ(result.ranges[Block::UninstallFiles], (SectionRange{7, 8}));
    // "<UNINSTALLREGISTRY>" and "<UNINSTALLRUNPROGRAMS>" must not count as the shorter block
    // markers, so those starts stay 0.
    EXPECT_EQ(result.ranges[Block::Registry].start, 0);
    EXPECT_EQ(result.ranges[Block::RunPrograms].start, 0);
}

TEST(LocateSections, EndsWhenProgramInfoOrInstallIsIncomplete) {
    // The cases are an empty definition, then each of the four PROGRAMINFO and INSTALL markers
    // left out in turn. Every case must give the same missing-sections notice.
    const std::vector<std::vector<std::string>> broken = {
        {},
        {"<PROGRAMINFO>", "</PROGRAMINFO>", "<INSTALL>"},
        {"<PROGRAMINFO>", "<INSTALL>", "</INSTALL>"},
        {"</PROGRAMINFO>", "<INSTALL>", "</INSTALL>"},
        {"<PROGRAMINFO>", "</PROGRAMINFO>", "</INSTALL>"},
    };
    for (const auto& lines : broken) {
        const SectionsResult result = LocateSections(DefinitionLines(lines));
        ASSERT_TRUE(result.fatal) << lines.size();
        EXPECT_EQ(result.fatal->text, kMissingSectionsText);
        EXPECT_EQ(result.fatal->kind, Report::Kind::Notice);
    }
}

TEST(StatementLines, RunsBetweenTheMarkers) {
    SectionRanges r;
    r[Block::Links] = {3, 7};
    r[Block::Registry] = {3, 0};
    r[Block::Gui] = {0, 5};
    r[Block::UpgradeFiles] = {0, 5};
    r[Block::Disclaimer] = {5, 5};
    // {3, 7} yields the lines strictly inside, 4 to 6.
    EXPECT_EQ(StatementLines(r, Block::Links).first, 4);
    EXPECT_EQ(StatementLines(r, Block::Links).last, 6);
    // An end of 0 means there is no closing marker, so the block is empty.
    EXPECT_TRUE(StatementLines(r, Block::Registry).empty());
    EXPECT_TRUE(StatementLines(r, Block::Gui).empty());
    EXPECT_EQ(StatementLines(r, Block::UpgradeFiles).first, 1); // read from line 1
    EXPECT_EQ(StatementLines(r, Block::UpgradeFiles).last, 4);
    // Equal start and end leave no line between them.
    EXPECT_TRUE(StatementLines(r, Block::Disclaimer).empty());
}

// Locates the sections in the same lines it reads, so the message markers among the extra lines
// are the ones used.
std::optional<std::string> StartupBlock(std::vector<std::string> extra) {
    const DefinitionLines lines = With(std::move(extra));
    return ReadMessageBlock(lines, LocateSections(lines).ranges, Block::MsgOnStartup);
}

TEST(ReadMessageBlock, JoinsTheLinesWithLineBreaks) {
    // Each line is trimmed, the marker is matched ignoring case, and what follows it is kept. The
    // closing line adds nothing, and the lines are joined with CRLF.
    EXPECT_EQ(
        StartupBlock({"  msgonstartup:First sentence.  ", "  Second one. ", "/ENDMSGONSTARTUP"}),
        "First sentence.\r\nSecond one.");
    // Text after the colon keeps its leading blank, and an empty line stays as an empty line
    // between two CRLFs.
    EXPECT_EQ(StartupBlock({"MSGONSTARTUP: a", "b", "", "c", "/ENDMSGONSTARTUP"}),
              " a\r\nb\r\n\r\nc");
}

TEST(ReadMessageBlock, AdjacentMarkersGiveTheTextWithoutALineBreak) {
    EXPECT_EQ(StartupBlock({"MSGONSTARTUP:Hello", "/ENDMSGONSTARTUP"}), "Hello");
}

TEST(ReadMessageBlock, GivesNothingWithoutBothMarkersOrLines) {
    // Nothing comes back when a marker is missing, when both sit on one line, or when they come in
    // the wrong order.
    EXPECT_EQ(StartupBlock({"MSGONSTARTUP:Hello"}), std::nullopt);
    EXPECT_EQ(StartupBlock({"Hello", "/ENDMSGONSTARTUP"}), std::nullopt);
    EXPECT_EQ(StartupBlock({"MSGONSTARTUP:Hello /ENDMSGONSTARTUP"}), std::nullopt);
    EXPECT_EQ(StartupBlock({"/ENDMSGONSTARTUP", "MSGONSTARTUP:Hello"}), std::nullopt);
}

TEST(ReadMessageBlock, EachBlockCutsAfterItsOwnMarker) {
    // The opening marker may sit after other text on its line. Only what follows it is kept.
    const DefinitionLines lines = With({"xx MSGONFOLDERCHANGE:Folder text", "/ENDMSGONFOLDERCHANGE",
                                        "MSGONSUCCESSEND:Done", "more", "/ENDMSGONSUCCESSEND"});
    const SectionRanges r = LocateSections(lines).ranges;
    EXPECT_EQ(ReadMessageBlock(lines, r, Block::MsgOnFolderChange), "Folder text");
    EXPECT_EQ(ReadMessageBlock(lines, r, Block::MsgOnSuccessEnd), "Done\r\nmore");
    // Links is not a message block, so it gives nothing even though its section may exist.
    EXPECT_EQ(ReadMessageBlock(lines, r, Block::Links), std::nullopt); // not a message block
}

} // namespace
} // namespace qvl
