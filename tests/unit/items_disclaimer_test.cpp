/*
 * Checks how the DISCLAIMER and MISCELLANEOUS sections are read into item lists and settings
 * through the shared fixture. Disclaimer text gathers the lines that are neither a type line nor a
 * per-language file line. File lines fill one slot per language, and DISCLAIMERTYPE sets the
 * settings' type, checked against sixteen bits. File-type association lines become extension,
 * program and icon entries, and each read starts its lists afresh.
 */
#include <string>

#include "tests/unit/items_fixture.h"

namespace qvl::testing {
namespace {

class DisclaimerTest : public ItemsTest {};

TEST_F(DisclaimerTest, TextTypeAndFilesPerLanguage) {
    ASSERT_TRUE(ReadSection("DISCLAIMER", "  Read this first.  \n"
                                          "\n"
                                          "DISCLAIMERTYPE:2\n"
                                          "english<USE> eula-en.txt\n"
                                          "DEFAULT<USE>eula.txt \n"
                                          "CHINESE-SIMP<USE>zh.txt\n"
                                          "KLINGON<USE>tlh.txt\n"
                                          "ENGLISH <USE>ignored.txt\n"
                                          "Last line.")
                    .ok());
    // Surrounding blanks go, a blank line stays as an empty line, and every kept line ends with
    // CRLF, the last one too.
    EXPECT_EQ(items.disclaimer.disclaimerText, "Read this first.\r\n\r\nLast line.\r\n");
    EXPECT_EQ(settings.disclaimerType, 2);
    Disclaimer expected;
    expected.disclaimerText = items.disclaimer.disclaimerText;
    // Language names match in any case: ENGLISH fills slot 1, DEFAULT 29, CHINESE-SIMP 11. The
    // blank after <USE> is kept and a trailing one dropped. The unknown language and the later
    // "ENGLISH " line change no slot.
    expected.disclaimerFiles[1] = " eula-en.txt";
    expected.disclaimerFiles[29] = "eula.txt";
    expected.disclaimerFiles[11] = "zh.txt";
    EXPECT_EQ(items.disclaimer, expected);
}

TEST_F(DisclaimerTest, WithoutATypeLineTheTypeIsMinusOne) {
    ASSERT_TRUE(ReadSection("DISCLAIMER", "text").ok());
    EXPECT_EQ(settings.disclaimerType, -1);
    // An empty body has no DISCLAIMER section at all, and the type and disclaimer stay at their
    // defaults.
    ASSERT_TRUE(Read("").ok());
    EXPECT_EQ(settings.disclaimerType, -1);
    EXPECT_EQ(items.disclaimer, Disclaimer{});
}

TEST_F(DisclaimerTest, ATypeOutsideSixteenBitsEndsTheProgram) {
    EXPECT_EQ(ReadSection("DISCLAIMER", "DISCLAIMERTYPE:99999").fatal, kGenericNotice);
}

class AssociationTest : public ItemsTest {
  protected:
    SettingsOutcome ReadAssociations(const std::string& body) {
        return ReadSection("MISCELLANEOUS", body);
    }
};

TEST_F(AssociationTest, AssociationLinesGiveExtensionProgramAndIcon) {
    // Keywords match in any case and blanks around fields go. An extension with no dot gets one in
    // front, and one containing a dot is kept. Without <ICON> the icon is the program. A line
    // lacking <WITH>, or with it before the keyword, gives no item.
    ASSERT_TRUE(ReadAssociations("FILETYPEASSOCIATE: txt <WITH> <PROGRAMFOLDER>\\ed.exe \n"
                                 "filetypeassociate:.log<with>ed.exe<icon> ed.ico,1 \n"
                                 "FILETYPEASSOCIATE:my.ext<WITH>x.exe\n"
                                 "FILETYPEASSOCIATE:doc no program\n"
                                 "<WITH>early FILETYPEASSOCIATE:doc")
                    .ok());
    EXPECT_EQ(items.associations.All(),
              (std::vector<AssociationItem>{
                  {".txt", "<PROGRAMFOLDER>\\ed.exe", "<PROGRAMFOLDER>\\ed.exe"},
                  {".log", "ed.exe", "ed.ico,1"},
                  {"my.ext", "x.exe", "x.exe"},
              }));
}

TEST_F(AssociationTest, APassStartsFromEmptyLists) {
    const std::string body = "FILETYPEASSOCIATE:txt<WITH>ed.exe";
    ASSERT_TRUE(ReadAssociations(body).ok());
    ASSERT_TRUE(ReadAssociations(body).ok());
    // Reading the same line twice still leaves one association.
    EXPECT_EQ(items.associations.Count(), 1);
}

} // namespace
} // namespace qvl::testing
