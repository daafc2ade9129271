// Files enciphered by an earlier build, kept with their plain text: every later build
// must read them. A round trip cannot show a change of the generator, the tables or the
// key material, since it enciphers and deciphers with the same build, yet every file in
// the publishers' hands would stop opening.

#include <gtest/gtest.h>

#include <filesystem>

#include "setup/definition/definition_file.h"

namespace qvl {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(QVL_SOURCE_DIR) / "tests" / "fixtures" / "cipher";

// Triple A alone, triple B behind a decoy, triple C alone and behind two decoys.
const char* const kEncipheredFiles[] = {
    "definition.triple-a.dat",
    "definition.triple-b-decoys.dat",
    "definition.triple-c.dat",
    "definition.triple-c-decoys.dat",
};

TEST(CipherFormat, FilesEncipheredByAnEarlierBuildReadAsTheirPlainText) {
    const DefinitionReadResult plain = ReadDefinitionFile(kFixtures / "definition.plain.dat");
    ASSERT_TRUE(plain.outcome.ok());
    ASSERT_FALSE(plain.enciphered);
    // Every enciphered code, the tab and codes above 127, past the head block.
    ASSERT_EQ(plain.lines.LineCount(), 123);

    for (const char* name : kEncipheredFiles) {
        SCOPED_TRACE(name);
        const DefinitionReadResult read = ReadDefinitionFile(kFixtures / name);
        EXPECT_TRUE(read.enciphered);
        EXPECT_TRUE(read.outcome.ok());
        EXPECT_TRUE(read.outcome.reports.empty());
        EXPECT_EQ(read.lines, plain.lines);
    }
}

} // namespace
} // namespace qvl
