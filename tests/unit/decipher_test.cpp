// Reading enciphered definition files: which key material is used, what is
// removed, and how a file that cannot be deciphered is reported.

#include <gtest/gtest.h>

#include "setup/definition/decipher.h"
#include "tests/unit/cipher_fixture.h"

namespace qvl {
namespace {

using cipher::TripleId;
using test::EncipheredFile;
using test::KeySpec;
using test::KeyText;
using test::SmallDefinition;
using test::TablesForSeedText;

// The file's lines are enciphered with tables built from this seed text, so only key material that
// carries it deciphers them.
constexpr std::string_view kRealSeed = "4711.25";
// Decoy key material uses this seed, so its tables differ from the ones the file was written with.
constexpr std::string_view kDecoySeed = "815.5";

// realFirst puts the real key material before the decoys, which shows the choice depends on
// preference and not on position.
struct TripleChoiceCase {
    const char* name;
    TripleId real;
    std::vector<TripleId> decoys;
    bool realFirst = false;
};

void PrintTo(const TripleChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class TripleChoice : public ::testing::TestWithParam<TripleChoiceCase> {};

// Decoys carry the right password under their own seed, so using one of them
// passes the password check but garbles every line: only the order of
// preference tells them apart.
TEST_P(TripleChoice, UsesTheHighestCompleteTripleAndRemovesAll) {
    const TripleChoiceCase& c = GetParam();
    std::string decoys;
    // Decoys go first unless realFirst is set.
    for (TripleId decoy : c.decoys)
        decoys += KeyText({decoy, std::string(kDecoySeed)});
    const std::string real = KeyText({c.real, std::string(kRealSeed)});
    const std::string keys = c.realFirst ? real + decoys : decoys + real;
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed, keys, 20);

    // Comparing the chosen inverse table with the one built from kRealSeed shows which triple's
    // material the check used.
    const PasswordCheck check = CheckPassword(file, cipher::kPassword);
    ASSERT_EQ(check.outcome, PasswordOutcome::Accepted);
    EXPECT_EQ(check.tables->inverse, TablesForSeedText(kRealSeed).inverse);

    const DecipheredFile result = DecipherDefinitionFile(file);
    EXPECT_FALSE(result.message);
    ASSERT_TRUE(result.plainLines);
    EXPECT_EQ(*result.plainLines, SmallDefinition());
}

// On its own, each triple works. Among several, C wins over A and B and B wins over A, whichever
// order they appear in.
INSTANTIATE_TEST_SUITE_P(
    Cipher, TripleChoice,
    ::testing::Values(TripleChoiceCase{"AAlone", TripleId::A, {}},
                      TripleChoiceCase{"BAlone", TripleId::B, {}},
                      TripleChoiceCase{"CAlone", TripleId::C, {}},
                      TripleChoiceCase{"BOverA", TripleId::B, {TripleId::A}},
                      TripleChoiceCase{"COverAAndB", TripleId::C, {TripleId::A, TripleId::B}},
                      TripleChoiceCase{"COverBAfterIt", TripleId::C, {TripleId::B}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decipher, IncompleteHigherTripleDoesNotHideALowerOne) {
    // Only D1 of C is present: C does not qualify, B does.
    const std::string keys =
        std::string(cipher::kTripleC.d1) + KeyText({TripleId::B, std::string(kRealSeed)});
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed, keys);
    const PasswordCheck check = CheckPassword(file, cipher::kPassword);
    ASSERT_EQ(check.outcome, PasswordOutcome::Accepted);
    // The forward table built from the real seed proves that B's material was used despite the
    // partial C delimiter in front.
    EXPECT_EQ(check.tables->forward, TablesForSeedText(kRealSeed).forward);
}

TEST(Decipher, PasswordDifferingOnlyInCaseIsAccepted) {
    KeySpec key{TripleId::C, std::string(kRealSeed), "H4K9W2M7X5C8R3V6N1T"};
    // The length is asserted equal to cipher::kPassword, so, as the test name says, only the
    // letter case differs.
    ASSERT_EQ(key.password.size(), cipher::kPassword.size());
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed, KeyText(key));
    const DecipheredFile result = DecipherDefinitionFile(file);
    ASSERT_TRUE(result.plainLines);
    EXPECT_EQ(*result.plainLines, SmallDefinition());
}

TEST(Decipher, WrongPasswordShowsThePasswordBoxAndKeepsTheLines) {
    const KeySpec key{TripleId::C, std::string(kRealSeed), "h4k9w2m7x5c8r3v6n1u"};
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed, KeyText(key));

    const DecipheredFile result = DecipherDefinitionFile(file);
    // A wrong password yields no lines and an error box with the text and title below.
    EXPECT_FALSE(result.plainLines);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text, "Password incorrect.  The password does not match the "
                                    "password used to encrypt this file.");
    EXPECT_EQ(result.message->title, "Error");
}

TEST(Decipher, SeedOfAnotherFileIsAWrongPassword) {
    // Right password, but written with other tables than the seed stored says.
    const std::string keyText =
        WriteKeyMaterial(TripleId::A, kRealSeed, cipher::kPassword, TablesForSeedText(kDecoySeed));
    const DecipheredFile result =
        DecipherDefinitionFile(EncipheredFile(SmallDefinition(), kRealSeed, keyText));
    EXPECT_FALSE(result.plainLines);
    ASSERT_TRUE(result.message);
}

struct SilentFailureCase {
    const char* name;
    // Raw key-material text placed into the enciphered file as it stands.
    std::string keyText;
};

void PrintTo(const SilentFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentFailure : public ::testing::TestWithParam<SilentFailureCase> {};

// These leave the lines as read with no box; the section check then reports the file.
TEST_P(SilentFailure, KeepsTheLinesWithoutAMessage) {
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed, GetParam().keyText, 3);
    const DecipheredFile result = DecipherDefinitionFile(file);
    EXPECT_FALSE(result.plainLines);
    EXPECT_FALSE(result.message);
}

// Joins three delimiters with filler between them in the order given, so the tests can put a
// triple's delimiters out of order.
std::string Reordered(std::string_view first, std::string_view second, std::string_view third) {
    return std::string(first) + "lQ$" + std::string(second) + "abc" + std::string(third);
}

// Each case (no material, a lone first delimiter, swapped delimiters and a seed too large) gives
// neither lines nor a message.
INSTANTIATE_TEST_SUITE_P(
    Cipher, SilentFailure,
    ::testing::Values(
        SilentFailureCase{"NoKeyMaterial", ""},
        SilentFailureCase{"OnlyAFirstDelimiter", std::string(cipher::kTripleB.d1) + "lQ$"},
        SilentFailureCase{"D3BeforeD2",
                          Reordered(cipher::kTripleC.d1, cipher::kTripleC.d3, cipher::kTripleC.d2)},
        SilentFailureCase{"D2BeforeD1",
                          Reordered(cipher::kTripleA.d2, cipher::kTripleA.d1, cipher::kTripleA.d3)},
        // 1e222 does not fit a single.
        SilentFailureCase{"SeedTooLarge", std::string(cipher::kTripleC.d1) + "Qe$$$" +
                                              std::string(cipher::kTripleC.d2) + "abc" +
                                              std::string(cipher::kTripleC.d3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decipher, FileGoneWhenReadAgainShowsTheDecryptBox) {
    const auto file = EncipheredFile(SmallDefinition(), kRealSeed,
                                     KeyText({TripleId::C, std::string(kRealSeed)}));
    // The second argument rereads the file. Returning an empty optional makes the file seem gone
    // on the second read, which yields the decrypt-error box instead of the password box.
    const DecipheredFile result =
        DecipherDefinitionFile(file, [] { return std::optional<std::vector<std::string>>(); });
    EXPECT_FALSE(result.plainLines);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text, "An error occurred while trying to decrypt the settings "
                                    "file.  Program cannot be installed.");
    EXPECT_EQ(result.message->title, "Error");
}

TEST(Decipher, CharactersAboveTheTablesPassUnchanged) {
    // Bytes of the ANSI code page above 127 are not enciphered; they must
    // neither index past the tables nor be changed.
    const std::vector<std::string> plain{"<PROGRAMINFO>", "NAME:Caf\xe9 \xff\x80",
                                         "</PROGRAMINFO>"};
    const auto file =
        EncipheredFile(plain, kRealSeed, KeyText({TripleId::C, std::string(kRealSeed)}));
    const DecipheredFile result = DecipherDefinitionFile(file);
    ASSERT_TRUE(result.plainLines);
    EXPECT_EQ(*result.plainLines, plain);
}

// For each seed, including zero, negative zero, a negative and a tiny value, forward must map
// 32..127 onto itself with no repeats. No code maps to itself except possibly 127, inverse undoes
// forward, tab is exchanged with kTabStandIn, and building again gives the same tables.
TEST(CipherTables, ArePermutationsWithoutFixedPointsAndExchangeTheTab) {
    for (float seed : {0.0F, -0.0F, 1.0F, 4711.25F, -3.5e7F, 1e-30F}) {
        SCOPED_TRACE(seed);
        const CipherTables tables = BuildTables(seed);
        std::vector<bool> seen(cipher::kTableSize, false);
        for (int code = 32; code <= 127; ++code) {
            const int image = tables.forward[code];
            ASSERT_GE(image, 32);
            ASSERT_LE(image, 127);
            EXPECT_FALSE(seen[image]) << "image used twice: " << image;
            seen[image] = true;
            if (code != 127) {
                EXPECT_NE(image, code);
            }
            EXPECT_EQ(tables.inverse[image], code);
        }
        EXPECT_EQ(tables.forward['\t'], cipher::kTabStandIn);
        EXPECT_EQ(tables.inverse[static_cast<unsigned char>(cipher::kTabStandIn)], '\t');
        EXPECT_EQ(tables.forward, BuildTables(seed).forward) << "not reproducible";
    }
    EXPECT_NE(BuildTables(1.0F).forward, BuildTables(2.0F).forward);
    // Zero and negative zero must give different tables, so the sign of the seed counts.
    EXPECT_NE(BuildTables(0.0F).forward, BuildTables(-0.0F).forward);
}

TEST(CipherSeed, IsReadLikeADefinitionNumber) {
    struct Case {
        std::string_view text;
        float seed;
    };
    // Reads like a definition number: " 47 11" gives 4711 because blanks are skipped, "-2.5x9"
    // stops at the x, "3e" ignores the bare exponent, and empty or non-numeric text and the
    // underflow "1e-999" give 0.
    for (const Case& c :
         {Case{"4711.25", 4711.25F}, Case{" 47 11", 4711.0F}, Case{"-2.5x9", -2.5F}, Case{"", 0.0F},
          Case{"abc", 0.0F}, Case{"1.5e2", 150.0F}, Case{"3e", 3.0F}, Case{"1e-999", 0.0F}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SeedFromText(DisguiseSeed(c.text)), c.seed);
    }
}

} // namespace
} // namespace qvl
