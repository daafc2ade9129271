/*
 * Tests version comparison and file version reading. CompareVersions orders two version texts, and
 * CompareVersionTexts exposes the numbers the comparison actually uses. FormatVersionNumber prints
 * those numbers the way the log shows them. cVersion reads a file's four version numbers through a
 * file-versions interface, which a fake fills in here.
 */
#include "setup/engine/versions.h"
#include "tests/unit/fakes/fake_file_versions.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

struct CompareCase {
    const char* source;
    const char* target;
    int16_t expected;
};

// Each case pairs a source with a target, so kSourceOlder means the first text is the lower
// version, as in 2.0 against 10.0.
TEST(CompareVersions, OrdersVersionsPartByPart) {
    const CompareCase cases[] = {
        {"1.2", "1.2.0.0", kVersionsEqual},
        {"1.2", "1.2.0.1", kSourceOlder},
        {"5", "5.0", kVersionsEqual},
        {"1.0.0.12", "1.0.0.9", kSourceNewer},
        {"1.10", "1.9", kSourceNewer},
        {"2.0", "10.0", kSourceOlder},
        {"1.2.3.4", "1.2.3.4", kVersionsEqual},
        {"1.2.3.5", "1.2.3.4", kSourceNewer},
        // Five parts: only the first three and the last count.
        {"1.2.3.9.4", "1.2.3.4", kVersionsEqual},
        {"1.2.3.4.5", "1.2.3.4.4", kSourceNewer},
        // Blanks around parts are trimmed; a blank first part reads as 0.
        {" 1 . 2 ", "1.2", kVersionsEqual},
        {".5", "0.5", kVersionsEqual},
        // No digits at all compare as 0.
        {"abc", "0.0", kVersionsEqual},
        {"abc", "0.1", kSourceOlder},
        {"", "", kVersionsEqual},
        {"1.2.3.4.5", "1.2.3.4", kSourceNewer},
        {"7.0.0.65535", "7.0.1.0", kSourceOlder},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareVersions(c.source, c.target), c.expected)
            << c.source << " against " << c.target;
}

// Joining 24 digits goes past what a double holds exactly, so texts ending in 456 and 457 turn
// into the same number.
TEST(CompareVersions, FarDigitsBeyondDoublePrecisionCompareEqual) {
    // 24 joined digits: the last one no longer changes the number.
    EXPECT_EQ(CompareVersions("123456.123456.123456.123456", "123456.123456.123456.123457"),
              kVersionsEqual);
}

TEST(CompareVersions, ReportsTheComparedNumbersAsTheLogShowsThem) {
    // The parts are joined as digits without padding, so "1.10" becomes 110 and "1.9" becomes 109,
    // and 110 > 109 makes the source newer.
    VersionComparison comparison = CompareVersionTexts("1.10", "1.9");
    EXPECT_EQ(FormatVersionNumber(comparison.sourceNumber), "110");
    EXPECT_EQ(FormatVersionNumber(comparison.targetNumber), "109");

    // A part is not padded to a fixed width, so "2180" and "180" give 5126002180 and 5126000180.
    comparison = CompareVersionTexts("5.1.2600.2180", "5.1.2600.180");
    EXPECT_EQ(FormatVersionNumber(comparison.sourceNumber), "5126002180");
    EXPECT_EQ(FormatVersionNumber(comparison.targetNumber), "5126000180");

    EXPECT_EQ(FormatVersionNumber(0), "0");
    // Up to 15 digits print whole; 1234567890123456 has 16, so it switches to exponent form
    // rounded to 15 significant digits, and 1e15 drops its trailing zeros to "1E+15".
    EXPECT_EQ(FormatVersionNumber(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatVersionNumber(1234567890123456.0), "1.23456789012346E+15");
    EXPECT_EQ(FormatVersionNumber(1e15), "1E+15");
}

TEST(cVersion, ReadsTheFourNumbersOfTheFileVersion) {
    fakes::FakeFileVersions versions;
    // Set takes major, minor, revision and build in that order, matching the getters below.
    versions.Set("C:\\a.dll", 1, 65535, 7, 2180);
    cVersion reader(versions);

    // The path is stored as "C:\\a.dll" but looked up as "c:\\A.DLL", and the lookup is still
    // expected to succeed, so path case does not matter.
    reader.SetFileName("c:\\A.DLL");
    EXPECT_TRUE(reader.VersionInfoSuccess());
    EXPECT_EQ(reader.FileMajor(), 1);
    EXPECT_EQ(reader.FileMinor(), 65535);
    EXPECT_EQ(reader.FileRevision(), 7);
    EXPECT_EQ(reader.FileBuild(), 2180);
    EXPECT_EQ(reader.VersionText(), "1.65535.7.2180");

    // The same reader, reused for a file without a version: everything resets.
    reader.SetFileName("C:\\plain.txt");
    EXPECT_FALSE(reader.VersionInfoSuccess());
    EXPECT_EQ(reader.VersionText(), "0.0.0.0");
    EXPECT_EQ(reader.FileName(), "C:\\plain.txt");
}

// Setting every part to 65535 checks that each one reads back as 65535 and not as a negative
// number.
TEST(cVersion, HighWordsAreUnsigned) {
    fakes::FakeFileVersions versions;
    versions.Set("C:\\b.dll", 65535, 65535, 65535, 65535);
    cVersion reader(versions);
    reader.SetFileName("C:\\b.dll");
    EXPECT_EQ(reader.VersionText(), "65535.65535.65535.65535");
}

} // namespace
} // namespace qvl
