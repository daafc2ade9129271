// Enciphering then deciphering gives back the original lines, whatever the
// seed, the place of the key material and the triple.

#include <gtest/gtest.h>

#include <random>

#include "setup/definition/decipher.h"
#include "setup/definition/encipher.h"
#include "tests/unit/cipher_fixture.h"

namespace qvl {
namespace {

using cipher::TripleId;

// Builds a definition of exactly lineCount lines when lineCount is at least 5: four header lines,
// numbered file lines, then the closing line. For example, LongDefinition(3000) stops adding file
// lines at 2999 lines, and the closing line makes 3000. Below 5, the result still has 5 lines.
std::vector<std::string> LongDefinition(std::size_t lineCount) {
    std::vector<std::string> lines{"<PROGRAMINFO>", "NAME:Long", "</PROGRAMINFO>", "<INSTALL>"};
    for (std::size_t i = 0; lines.size() + 1 < lineCount; ++i)
        lines.push_back("<PROGRAMFILES>\\Long\\f" + std::to_string(i) + ".dat\t0\t" +
                        std::string(i % 40, "x\t~ \x7f\xe9"[i % 6]));
    lines.push_back("</INSTALL>");
    return lines;
}

struct PlainCase {
    const char* name;
    std::vector<std::string> lines;
};

// The cases span inputs below and above 1000 lines, one line longer than 2500 characters, repeated
// short lines, empty lines, and a file of a single empty line.
std::vector<PlainCase> PlainCases() {
    return {
        {"Small", test::SmallDefinition()},
        {"PastTheHeadBlock", LongDefinition(3000)},
        {"AtTheLineLimit", LongDefinition(8000)},
        {"OneLineLongerThanTheHead", {std::string(2500, 'L') + "\t" + std::string(300, '#'), "x"}},
        {"ManyShortLines", std::vector<std::string>(900, "a\tb")},
        {"EmptyLines", {"", "", "NAME:x", ""}},
        {"OneEmptyLine", {""}},
    };
}

struct Layout {
    const char* name;
    EncipherOptions options;
};

const Layout kLayouts[] = {
    {"A", {TripleId::A, false}},          {"B", {TripleId::B, false}},
    {"C", {TripleId::C, false}},          {"BWithDecoys", {TripleId::B, true}},
    {"CWithDecoys", {TripleId::C, true}},
};

// Returns the end offset of the furthest first occurrence of any triple's d3 text, or 0 when none
// appears. The round-trip test requires this to stay within kKeyMaterialLimit.
std::size_t EndOfLastKeyMaterial(const std::string& text) {
    std::size_t end = 0;
    for (TripleId id : cipher::kAllTriples) {
        const std::size_t at = text.find(cipher::Triple(id).d3);
        if (at != std::string::npos) end = std::max(end, at + cipher::Triple(id).d3.size());
    }
    return end;
}

TEST(CipherRoundTrip, GivesBackEveryLine) {
    for (const PlainCase& plain : PlainCases()) {
        for (const Layout& layout : kLayouts) {
            // Several generator seeds move the seed and the key material around.
            const int runs = plain.lines.size() > 1000 ? 3 : 25;
            for (int run = 0; run < runs; ++run) {
                SCOPED_TRACE(std::string(plain.name) + "/" + layout.name + "/" +
                             std::to_string(run));
                // The seed equals the run index, so a failure traced as name/layout/run can be
                // replayed with that seed.
                std::mt19937 random(static_cast<unsigned>(run));
                const EncipherResult enciphered =
                    EncipherDefinitionLines(plain.lines, layout.options, random);
                ASSERT_TRUE(enciphered.lines) << enciphered.error;
                const std::vector<std::string>& file = *enciphered.lines;

                ASSERT_FALSE(file.empty());
                EXPECT_EQ(file.front(), cipher::kEncipheredMarker);
                const std::string text = cipher::JoinCrLf(file);
                // The joined text must hold no tab byte at all.
                EXPECT_EQ(text.find('\t'), std::string::npos) << "a tab is left in the clear";
                EXPECT_LE(EndOfLastKeyMaterial(text), cipher::kKeyMaterialLimit);
                for (TripleId id : cipher::kAllTriples) {
                    // With decoys on, each triple that compares at or below the key triple must
                    // have its d1 text somewhere in the file.
                    if (layout.options.decoys && id <= layout.options.keyTriple) {
                        EXPECT_NE(text.find(cipher::Triple(id).d1), std::string::npos);
                    }
                }

                // Deciphering must report no message and give back exactly the input, including
                // empty lines and the single empty line.
                const DecipheredFile result = DecipherDefinitionFile(file);
                EXPECT_FALSE(result.message);
                ASSERT_TRUE(result.plainLines);
                EXPECT_EQ(*result.plainLines, plain.lines);
            }
        }
    }
}

// The enciphered text of the small definition must not contain any of these words from its
// statements.
TEST(CipherRoundTrip, HidesTheStatements) {
    std::mt19937 random(7);
    const EncipherResult enciphered = EncipherDefinitionLines(test::SmallDefinition(), {}, random);
    ASSERT_TRUE(enciphered.lines);
    const std::string text = cipher::JoinCrLf(*enciphered.lines);
    for (std::string_view word : {"PROGRAMINFO", "NAME:", "Sample", "INSTALL"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;
}

TEST(CipherRoundTrip, RefusesLinesTheFormCannotCarry) {
    std::mt19937 random(1);
    const std::vector<std::string> standIn{"ok", std::string("bad") + cipher::kTabStandIn};
    const EncipherResult withStandIn = EncipherDefinitionLines(standIn, {}, random);
    EXPECT_FALSE(withStandIn.lines);
    EXPECT_NE(withStandIn.error.find("line 2"), std::string::npos) << withStandIn.error;

    const EncipherResult withReturn = EncipherDefinitionLines({"a\rb"}, {}, random);
    EXPECT_FALSE(withReturn.lines);
    EXPECT_NE(withReturn.error.find("line 1"), std::string::npos) << withReturn.error;
}

} // namespace
} // namespace qvl
