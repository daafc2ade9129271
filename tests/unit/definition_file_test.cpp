/*
 * Checks how the definition file becomes lines. SplitDefinitionText splits raw text at line ends.
 * ReadDefinitionText applies the 8000-line limit and, when the first line is exactly the
 * enciphered marker, passes the lines to a decipher callback whose result replaces them.
 * ReadDefinitionFile reads the text from a path first, and a missing, unreadable or too-long file
 * ends with message 34.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "setup/definition/definition_file.h"

namespace qvl {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitDefinitionText, EndsLinesAtCrCrLfAndLf) {
    // CR, LF and CR LF each end one line. A final terminator does not start an extra empty line,
    // LF followed by CR counts as two ends, and whitespace is kept.
    EXPECT_EQ(SplitDefinitionText("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitDefinitionText("a\r\n"), (Lines{"a"})); // a final terminator adds nothing
    EXPECT_EQ(SplitDefinitionText("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitDefinitionText("a\n\rb"), (Lines{"a", "", "b"})); // LF then CR: two ends
    EXPECT_EQ(SplitDefinitionText(""), Lines{});
    EXPECT_EQ(SplitDefinitionText("\r\n"), (Lines{""}));
    EXPECT_EQ(SplitDefinitionText("  x\t \r\n"), (Lines{"  x\t "})); // stored as read
}

std::string ManyLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

TEST(ReadDefinitionText, Reads8000LinesButNot8001) {
    const DefinitionReadResult ok = ReadDefinitionText(ManyLines(8000));
    EXPECT_FALSE(ok.outcome.fatal);
    EXPECT_EQ(ok.lines.LineCount(), 8000);
    // Lines are indexed from 1, so index 8000 is the last line.
    EXPECT_EQ(ok.lines[8000], "line 8000");

    const DefinitionReadResult tooMany = ReadDefinitionText(ManyLines(8001));
    EXPECT_EQ(tooMany.failure, DefinitionFileFailure::TooManyLines);
    ASSERT_TRUE(tooMany.outcome.fatal);
    EXPECT_EQ(*tooMany.outcome.fatal, Report::Message(34));
}

TEST(ReadDefinitionText, AnEmptyFileIsReadAsNoLines) {
    const DefinitionReadResult result = ReadDefinitionText("");
    EXPECT_FALSE(result.outcome.fatal); // the section check reports it
    EXPECT_EQ(result.lines.LineCount(), 0);
}

// A std::string copy of the marker, so tests can concatenate onto it.
const std::string kMarker(kEncipheredMarker);

TEST(ReadDefinitionText, HandsAnEncipheredFileToTheDecipherStep) {
    DefinitionLines seen;
    // The callback receives the lines exactly as read, including the marker line, and the lines it
    // returns replace them.
    const auto decipher = [&seen](const DefinitionLines& asRead) {
        seen = asRead;
        return DecipherResult{DefinitionLines({"<PROGRAMINFO>", "NAME:X"}), {}};
    };
    const DefinitionReadResult result = ReadDefinitionText(kMarker + "\r\nsecret", decipher);
    EXPECT_TRUE(result.enciphered);
    EXPECT_EQ(seen, DefinitionLines({kMarker, "secret"})); // the marker line included
    EXPECT_EQ(result.lines, DefinitionLines({"<PROGRAMINFO>", "NAME:X"}));
}

TEST(ReadDefinitionText, KeepsTheLinesAsReadWhenDecipheringFails) {
    // When the callback returns no lines, the lines as read are kept and its report is passed on
    // without being fatal.
    const auto decipher = [](const DefinitionLines&) {
        return DecipherResult{std::nullopt, {Report::ErrorBox("Password incorrect.")}};
    };
    const DefinitionReadResult result = ReadDefinitionText(kMarker + "\r\nsecret", decipher);
    EXPECT_EQ(result.lines, DefinitionLines({kMarker, "secret"}));
    ASSERT_EQ(result.outcome.reports.size(), 1u);
    EXPECT_EQ(result.outcome.reports[0].title, "Error");
    EXPECT_FALSE(result.outcome.fatal);
}

// The limit is checked again after deciphering, so 8001 deciphered lines also end with message 34.
TEST(ReadDefinitionText, AppliesTheLineLimitToDecipheredLines) {
    const auto decipher = [](const DefinitionLines&) {
        return DecipherResult{DefinitionLines(std::vector<std::string>(8001, "x")), {}};
    };
    const DefinitionReadResult result = ReadDefinitionText(kMarker + "\r\nsecret", decipher);
    ASSERT_TRUE(result.outcome.fatal);
    EXPECT_EQ(result.outcome.fatal->messageNumber, 34);
}

TEST(ReadDefinitionText, TheMarkerMustMatchExactly) {
    int calls = 0;
    const auto decipher = [&calls](const DefinitionLines&) {
        ++calls;
        return DecipherResult{};
    };
    // The first line must equal the marker exactly. A leading or trailing space or a different
    // string leaves the file plain, keeps the line as read and never calls the callback. A file
    // holding only the marker, with no line end, still counts.
    for (const std::string& first :
         {kMarker + " ", " " + kMarker, std::string("&2LAL,][fO:PKmKs^Wnnv@@K'ZaM,j")}) {
        const DefinitionReadResult result = ReadDefinitionText(first + "\r\nNAME:x", decipher);
        EXPECT_FALSE(result.enciphered) << first;
        EXPECT_EQ(result.lines[1], first);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ReadDefinitionText(kMarker, decipher).enciphered);
}

class DefinitionFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own temp folder, named from the run's random seed and the test name.
        // It is cleared first so leftovers from earlier runs cannot affect the result, and
        // TearDown removes it.
        dir_ = std::filesystem::temp_directory_path() /
               ("qvl_definition_file_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(DefinitionFileOnDisk, ReadsTheFile) {
    const auto path = dir_ / kDefinitionFileName;
    // Written in binary mode so the CR LF line ends reach the file unchanged.
    std::ofstream(path, std::ios::binary) << "<PROGRAMINFO>\r\nNAME:Tool\r\n</PROGRAMINFO>";
    const DefinitionReadResult result = ReadDefinitionFile(path);
    EXPECT_FALSE(result.outcome.fatal);
    EXPECT_EQ(result.lines, DefinitionLines({"<PROGRAMINFO>", "NAME:Tool", "</PROGRAMINFO>"}));
}

TEST_F(DefinitionFileOnDisk, AMissingFileEndsWithMessage34) {
    const DefinitionReadResult result = ReadDefinitionFile(dir_ / kDefinitionFileName);
    EXPECT_EQ(result.failure, DefinitionFileFailure::NotFound);
    ASSERT_TRUE(result.outcome.fatal);
    EXPECT_EQ(*result.outcome.fatal, Report::Message(34));
}

TEST_F(DefinitionFileOnDisk, AFolderOfThatNameIsUnreadable) {
    // A folder with the file's name gives Unreadable rather than NotFound, but still ends with
    // message 34.
    std::filesystem::create_directory(dir_ / kDefinitionFileName);
    const DefinitionReadResult result = ReadDefinitionFile(dir_ / kDefinitionFileName);
    EXPECT_EQ(result.failure, DefinitionFileFailure::Unreadable);
    ASSERT_TRUE(result.outcome.fatal);
    EXPECT_EQ(result.outcome.fatal->messageNumber, 34);
}

} // namespace
} // namespace qvl
