// qvltool's commands on real files: what a publisher runs before shipping.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "qvltool_fixture.h"
#include "setup/base/report.h"
#include "setup/definition/cipher_constants.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/text_file.h"

namespace qvl::tool {
namespace {

namespace fs = std::filesystem;

// Seven lines, which is where the "enciphered, 7 lines" that check prints comes from; the tab in
// the install line makes the round trip carry a tab too.
const std::vector<std::string> kPlain{"<PROGRAMINFO>", "NAME:Tool Test",
                                      "VERSION: 2.0",  "</PROGRAMINFO>",
                                      "<INSTALL>",     "app.exe\t<TO><PROGRAMFOLDER>",
                                      "</INSTALL>"};

TEST_F(QvlTool, EncipherDecipherAndCheckAgree) {
    ASSERT_TRUE(WriteTextLines(Path("plain.dat"), kPlain));
    // The same round trip runs twice, once plain and once with --decoys; both forms must pass
    // check and decipher back to exactly kPlain.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--decoys"}}) {
        std::vector<std::string> args{Path("plain.dat"), Path("enc.dat")};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(Run(RunEncipher, args), kExitOk) << err_.str();

        const auto enciphered = ReadTextLines(Path("enc.dat"));
        ASSERT_TRUE(enciphered);
        // An enciphered file opens with the marker line, and its body must differ from the plain
        // lines.
        EXPECT_EQ(enciphered->front(), cipher::kEncipheredMarker);
        EXPECT_NE(*enciphered, kPlain);

        // Check prints its findings to out_, not err_, including the line count of the deciphered
        // text.
        EXPECT_EQ(Run(RunCheck, {Path("enc.dat")}), kExitOk) << out_.str();
        EXPECT_NE(out_.str().find("enciphered, 7 lines"), std::string::npos) << out_.str();

        ASSERT_EQ(Run(RunDecipher, {Path("enc.dat"), Path("back.dat")}), kExitOk) << err_.str();
        EXPECT_EQ(ReadTextLines(Path("back.dat")), kPlain);
    }
}

// Each case is a definition setup would refuse; check must exit with kExitFailed and print the
// matching message on out_.
TEST_F(QvlTool, CheckFailsWhereSetupWouldStop) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* expected;
    };
    const Case cases[] = {
        {"no install section",
         {"<PROGRAMINFO>", "NAME:x", "</PROGRAMINFO>"},
         "missing the <PROGRAMINFO> and/or <INSTALL>"},
        {"no name",
         {"<PROGRAMINFO>", "VERSION: 1", "</PROGRAMINFO>", "<INSTALL>", "</INSTALL>"},
         "required NAME statement"},
        // An empty NAME statement is read again on every pass of the check: it must end.
        {"empty name statement",
         {"<PROGRAMINFO>", "NAME:", "</PROGRAMINFO>", "<INSTALL>", "a<TO>b", "</INSTALL>"},
         "required NAME statement"},
        {"unreadable value",
         {"<PROGRAMINFO>", "NAME:x", "UPGRADEFOLDERMODE:99999999", "</PROGRAMINFO>", "<INSTALL>",
          "</INSTALL>"},
         "missing some of the values it needs"},
    };
    // One file name is reused, so each case overwrites the previous case's file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextLines(Path("bad.dat"), c.lines));
        EXPECT_EQ(Run(RunCheck, {Path("bad.dat")}), kExitFailed);
        EXPECT_NE(out_.str().find(c.expected), std::string::npos) << out_.str();
    }
    // A file that does not exist also fails the check.
    EXPECT_EQ(Run(RunCheck, {Path("missing.dat")}), kExitFailed);
}

// Each problem of the broken fixture, found in one run, with the line it is on.
TEST_F(QvlTool, CheckListsEveryProblemOfABrokenDefinitionWithItsLine) {
    const std::string fixture =
        std::string(QVL_SOURCE_DIR) + "/tests/packages/broken/broken-definition.dat";
    const std::vector<std::string> expected = {
        ":1: error: QVLset.dat error: You are missing the required NAME statement",
        ":3: error: Setup Error: The Setup definition file is missing some of the values it "
        "needs. Setup aborted. [a value on this line cannot be read]",
        ":6: error: HD: setting must specify B,K,M, or G",
        ":7: error: CPU: setting must specify M or G",
        ":8: error: VIDEORES: setting must be in format like 800x600",
        ":9: error: Flash version should only be the MAJOR version",
        ":12: warning: GUITYPE \"WIZARD9\" names no window",
        ":13: warning: USELANGUAGE \"KLINGON\" names no language",
        ":16: error: Setup Error: The Setup definition file is missing some of the values",
        ":20: error: QVLset.dat error: You cannot use multi-file copy lines",
        ":23: warning: link line without <LOCATION> followed by <NAME>",
        ":27: warning: Install Error: One of the registry statements does not have a <VALUE>",
        ":28: error: Setup Error: The Setup definition file is missing some of the values",
        ":31: error: QVLset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES>",
    };
    // The enciphered form reads the same, line numbers included.
    const std::vector<std::string> plain = ReadTextLines(fixture).value();
    // The fixture is copied into the scratch folder and enciphered as QVLset.dat, so the same
    // expected list is checked against both the plain and the enciphered form.
    ASSERT_TRUE(WriteTextLines(Path("broken.dat"), plain));
    ASSERT_EQ(Run(RunEncipher, {Path("broken.dat"), Path("QVLset.dat")}), kExitOk);
    for (const std::string& file : {Path("broken.dat"), Path("QVLset.dat")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Run(RunCheck, {file}), kExitFailed);
        std::istringstream printed(out_.str());
        std::vector<std::string> problems;
        for (std::string line; std::getline(printed, line);)
            problems.push_back(line);
        // Equal counts mean no problem is missing and none is extra or reported twice.
        ASSERT_EQ(problems.size(), expected.size()) << out_.str();
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(problems[i].rfind(file + expected[i], 0), 0u) << problems[i];
    }
}

// The shipped example must pass and print no line containing an error or a warning.
TEST_F(QvlTool, CheckPassesTheExamplePackage) {
    EXPECT_EQ(Run(RunCheck, {std::string(QVL_SOURCE_DIR) + "/examples/hello-tool/QVLset.dat"}),
              kExitOk);
    EXPECT_EQ(out_.str().find(": error:"), std::string::npos) << out_.str();
    EXPECT_EQ(out_.str().find(": warning:"), std::string::npos) << out_.str();
}

// A full list is reported once, at the line past its capacity, and the check still reads the
// sections after it; setup stops at the first.
TEST_F(QvlTool, CheckReportsAFullListOnceAndReadsOn) {
    std::vector<std::string> lines{"<PROGRAMINFO>", "NAME:Full"};
    for (int i = 1; i <= 102; ++i) // lines 3..104: the 101st (line 103) is one too many
        lines.push_back("PATCHTHIS:Old " + std::to_string(i));
    lines.insert(lines.end(), {"</PROGRAMINFO>", "<MISCELLANEOUS>"});
    for (int i = 1; i <= 52; ++i) // lines 107..158: the 51st (line 157) is one too many
        lines.push_back("FILETYPEASSOCIATE:.e" + std::to_string(i) + "<WITH>p.exe");
    lines.insert(lines.end(), {"</MISCELLANEOUS>", "<INSTALL>", "a.exe<TO><PROGRAMFOLDER>",
                               "</INSTALL>", "<RUNPROGRAMS>"});
    for (int i = 1; i <= 103; ++i) // lines 164..266: the 101st (line 264) is one too many
        lines.push_back("p" + std::to_string(i) + ".exe");
    lines.insert(lines.end(),
                 {"</RUNPROGRAMS>", "<UNINSTALLFILES>", "x<RECURSIVE>", "</UNINSTALLFILES>"});
    ASSERT_TRUE(WriteTextLines(Path("full.dat"), lines));

    EXPECT_EQ(Run(RunCheck, {Path("full.dat")}), kExitFailed);
    const std::string f = Path("full.dat");
    // Builds one exact output line; for example full(103, 100) gives the path, ":103: error: ",
    // the generic text, then " [the list is full: it holds 100 entries]" and a newline.
    const auto full = [&](int line, int capacity) {
        return f + ":" + std::to_string(line) + ": error: " + kGenericDefinitionErrorText +
               " [the list is full: it holds " + std::to_string(capacity) + " entries]\n";
    };
    EXPECT_EQ(out_.str(), full(103, 100) + full(157, 50) + full(264, 100) + f +
                              ":269: error: QVLset.dat error: You cannot use <RECURSIVE> in the "
                              "<UNINSTALLFILES> section.\n");
}

// Commands that cannot act exit with kExitFailed and explain on err_; wrong arguments give
// kExitUsage instead.
TEST_F(QvlTool, RefusesWhatItCannotDo) {
    ASSERT_TRUE(WriteTextLines(Path("plain.dat"), kPlain));
    // Deciphering needs the enciphered marker, so a plain file is refused.
    EXPECT_EQ(Run(RunDecipher, {Path("plain.dat"), Path("out.dat")}), kExitFailed);
    EXPECT_NE(err_.str().find("not enciphered"), std::string::npos);

    ASSERT_EQ(Run(RunEncipher, {Path("plain.dat"), Path("enc.dat")}), kExitOk);
    // Enciphering an already enciphered file is refused rather than enciphered a second time.
    EXPECT_EQ(Run(RunEncipher, {Path("enc.dat"), Path("twice.dat")}), kExitFailed);
    EXPECT_NE(err_.str().find("enciphered already"), std::string::npos);

    // Another seed gives other tables, under which the stored password is
    // wrong; reported with the text setup shows.
    auto enciphered = ReadTextLines(Path("enc.dat")).value();
    // On each line holding kTripleC.d1, the character right after it is swapped between
    // kSeedSymbols[1] and kSeedSymbols[2]; any other character there becomes kSeedSymbols[1].
    for (std::string& line : enciphered) {
        const auto d1 = line.find(cipher::kTripleC.d1);
        if (d1 != std::string::npos) {
            char& digit = line[d1 + cipher::kTripleC.d1.size()];
            digit = digit == cipher::kSeedSymbols[1] ? cipher::kSeedSymbols[2]
                                                     : cipher::kSeedSymbols[1];
        }
    }
    ASSERT_TRUE(WriteTextLines(Path("tampered.dat"), enciphered));
    EXPECT_EQ(Run(RunDecipher, {Path("tampered.dat"), Path("out.dat")}), kExitFailed);
    EXPECT_NE(err_.str().find("Password incorrect."), std::string::npos) << err_.str();

    // Too few arguments, an unknown option or no arguments at all give kExitUsage.
    EXPECT_EQ(Run(RunEncipher, {Path("plain.dat")}), kExitUsage);
    EXPECT_EQ(Run(RunEncipher, {Path("plain.dat"), Path("x"), "--other"}), kExitUsage);
    EXPECT_EQ(Run(RunDecipher, {}), kExitUsage);
    EXPECT_EQ(Run(RunCheck, {}), kExitUsage);
}

// Seal records the folder's files; check of the definition then compares them against that record.
TEST_F(QvlTool, SealThenCheckFindsAChangedFile) {
    ASSERT_TRUE(WriteTextLines(Path("QVLset.dat"),
                               {"<PROGRAMINFO>", "NAME:Seal Test", "</PROGRAMINFO>", "<INSTALL>",
                                "app.exe<TO><PROGRAMFOLDER>", "</INSTALL>"}));
    // The file on disk is spelled APP.EXE while the definition names app.exe, and seal and check
    // still pair them.
    std::ofstream(Path("APP.EXE"), std::ios::binary) << "MZ app";
    EXPECT_EQ(Run(RunSeal, {dir_.string()}), kExitOk) << err_.str();
    // Two files: the definition itself and the one program it installs.
    EXPECT_NE(out_.str().find("2 files"), std::string::npos) << out_.str();
    EXPECT_EQ(Run(RunCheck, {Path("QVLset.dat")}), kExitOk) << out_.str();
    EXPECT_NE(out_.str().find("matches its seal"), std::string::npos) << out_.str();

    // One byte shorter than what was sealed, so the check reports a changed size under the name
    // the definition uses.
    std::ofstream(Path("APP.EXE"), std::ios::binary) << "MZ ap";
    EXPECT_EQ(Run(RunCheck, {Path("QVLset.dat")}), kExitFailed);
    EXPECT_NE(out_.str().find("size changed: app.exe"), std::string::npos) << out_.str();

    fs::remove(Path("APP.EXE"));
    // Sealing needs every listed file to be present, so with APP.EXE gone seal fails and says so
    // on err_.
    EXPECT_EQ(Run(RunSeal, {dir_.string()}), kExitFailed);
    EXPECT_NE(err_.str().find("missing or unreadable"), std::string::npos) << err_.str();
}

} // namespace
} // namespace qvl::tool
