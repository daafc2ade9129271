// setup.exe reads the enciphered form of a definition file exactly like the
// plain one: for hand-made definitions and for every package of the project.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "setup/definition/cipher_line_breaks.h"
#include "setup/definition/definition_file.h"
#include "setup/definition/encipher.h"
#include "tests/unit/cipher_fixture.h"

namespace qvl {
namespace {

namespace fs = std::filesystem;

// Collects every regular file named QVLset.dat below the examples and tests/packages folders of
// the source tree, descending into subfolders. A root folder that does not exist is skipped, so
// the list may be empty. The order follows the directory iterator, which the standard leaves
// unspecified.
std::vector<fs::path> DefinitionFiles() {
    std::vector<fs::path> found;
    for (const char* root : {"examples", "tests/packages"}) {
        const fs::path dir = fs::path(QVL_SOURCE_DIR) / root;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() == "QVLset.dat")
                found.push_back(entry.path());
    }
    return found;
}

std::string FileText(const std::vector<std::string>& lines) {
    // Adds one more CR LF after the joined lines, so the last line ends with a line break like the
    // others, as in a file on disk.
    return cipher::JoinCrLf(lines) + "\r\n";
}

// Enciphers the plain file in both layouts and reads each through the
// definition reader, as start-up does.
void ExpectReadAlike(std::string_view plainBytes, std::mt19937& random) {
    // The plain text must read cleanly and be recognised as not enciphered first; otherwise the
    // equality check against its lines below would prove nothing.
    const DefinitionReadResult plain = ReadDefinitionText(plainBytes);
    ASSERT_TRUE(plain.outcome.ok());
    ASSERT_FALSE(plain.enciphered);
    // Two layouts are tried: the default options, and key triple C with decoys turned on.
    for (const EncipherOptions options :
         {EncipherOptions{}, EncipherOptions{cipher::TripleId::C, true}}) {
        // Both passes draw from the caller's generator, so each call continues its sequence. A
        // fixed seed in the caller gives the same enciphered files on every run.
        const EncipherResult enciphered =
            EncipherDefinitionLines(plain.lines.All(), options, random);
        ASSERT_TRUE(enciphered.lines) << enciphered.error;
        const DefinitionReadResult read = ReadDefinitionText(FileText(*enciphered.lines));
        EXPECT_TRUE(read.enciphered);
        // The enciphered form must read with no reports at all, not merely with an outcome that
        // still counts as ok.
        EXPECT_TRUE(read.outcome.reports.empty());
        EXPECT_TRUE(read.outcome.ok());
        EXPECT_EQ(read.lines, plain.lines);
    }
}

TEST(EncipheredDefinition, ReadsLikeThePlainFile) {
    std::mt19937 random(99);
    std::vector<std::string> longLines = test::SmallDefinition();
    // Inserting before end() - 1 keeps the small definition's last line last, so SmallDefinition
    // must hold at least one line. The 7000 added file lines make the second input far longer than
    // the first.
    for (int i = 0; i < 7000; ++i)
        longLines.insert(longLines.end() - 1,
                         "f" + std::to_string(i) + ".dat\t<TO><PROGRAMFOLDER>");
    for (const auto& lines : {test::SmallDefinition(), longLines}) {
        // Traces the line count so that a failure shows which of the two inputs broke.
        SCOPED_TRACE(lines.size());
        ExpectReadAlike(FileText(lines), random);
    }
}

TEST(EncipheredDefinition, EveryPackageOfTheProjectReadsLikeItsPlainFile) {
    const std::vector<fs::path> files = DefinitionFiles();
    if (files.empty()) GTEST_SKIP() << "no QVLset.dat under examples/ or tests/packages/ yet";

    // A fixed seed, shared by every package in turn, keeps the enciphered files the same from run
    // to run.
    std::mt19937 random(2024);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        const DefinitionFileBytes file = LoadDefinitionFileBytes(path);
        // Stops on a file that could not be loaded, before its bytes are handed to the reader.
        ASSERT_FALSE(file.failure);
        const DefinitionReadResult shipped = ReadDefinitionText(file.bytes);
        ASSERT_TRUE(shipped.outcome.ok()) << "a shipped file does not read";
        // A package shipped enciphered is checked through its plain lines.
        ExpectReadAlike(shipped.enciphered ? FileText(shipped.lines.All()) : file.bytes, random);
    }
}

} // namespace
} // namespace qvl
