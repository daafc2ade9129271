// qvltool's commands on real files: what a publisher runs before shipping.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "setup/definition/cipher_constants.h"
#include "tools/qvltool/command.h"
#include "tools/qvltool/text_file.h"

namespace qvl::tool {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPlain{"<PROGRAMINFO>", "NAME:Tool Test",
                                      "VERSION: 2.0",  "</PROGRAMINFO>",
                                      "<INSTALL>",     "app.exe\t<TO><PROGRAMFOLDER>",
                                      "</INSTALL>"};

class QvlTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("qvltool_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    int Run(int (*command)(std::span<const std::string>, const Streams&),
            std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        return command(args, Streams{out_, err_});
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(QvlTool, EncipherDecipherAndCheckAgree) {
    ASSERT_TRUE(WriteTextLines(Path("plain.dat"), kPlain));
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--decoys"}}) {
        std::vector<std::string> args{Path("plain.dat"), Path("enc.dat")};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(Run(RunEncipher, args), kExitOk) << err_.str();

        const auto enciphered = ReadTextLines(Path("enc.dat"));
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(enciphered->front(), cipher::kEncipheredMarker);
        EXPECT_NE(*enciphered, kPlain);

        EXPECT_EQ(Run(RunCheck, {Path("enc.dat")}), kExitOk) << out_.str();
        EXPECT_NE(out_.str().find("enciphered, 7 lines"), std::string::npos) << out_.str();

        ASSERT_EQ(Run(RunDecipher, {Path("enc.dat"), Path("back.dat")}), kExitOk) << err_.str();
        EXPECT_EQ(ReadTextLines(Path("back.dat")), kPlain);
    }
}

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
        {"unreadable value",
         {"<PROGRAMINFO>", "NAME:x", "UPGRADEFOLDERMODE:99999999", "</PROGRAMINFO>", "<INSTALL>",
          "</INSTALL>"},
         "missing some of the values it needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextLines(Path("bad.dat"), c.lines));
        EXPECT_EQ(Run(RunCheck, {Path("bad.dat")}), kExitFailed);
        EXPECT_NE(out_.str().find(c.expected), std::string::npos) << out_.str();
    }
    EXPECT_EQ(Run(RunCheck, {Path("missing.dat")}), kExitFailed);
}

TEST_F(QvlTool, RefusesWhatItCannotDo) {
    ASSERT_TRUE(WriteTextLines(Path("plain.dat"), kPlain));
    EXPECT_EQ(Run(RunDecipher, {Path("plain.dat"), Path("out.dat")}), kExitFailed);
    EXPECT_NE(err_.str().find("not enciphered"), std::string::npos);

    ASSERT_EQ(Run(RunEncipher, {Path("plain.dat"), Path("enc.dat")}), kExitOk);
    EXPECT_EQ(Run(RunEncipher, {Path("enc.dat"), Path("twice.dat")}), kExitFailed);
    EXPECT_NE(err_.str().find("enciphered already"), std::string::npos);

    // Another seed gives other tables, under which the stored password is
    // wrong; reported with the text setup shows.
    auto enciphered = ReadTextLines(Path("enc.dat")).value();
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

    EXPECT_EQ(Run(RunEncipher, {Path("plain.dat")}), kExitUsage);
    EXPECT_EQ(Run(RunEncipher, {Path("plain.dat"), Path("x"), "--other"}), kExitUsage);
    EXPECT_EQ(Run(RunDecipher, {}), kExitUsage);
    EXPECT_EQ(Run(RunCheck, {}), kExitUsage);
}

} // namespace
} // namespace qvl::tool
