/*
 * Checks where a disclaimer's text comes from and how a disclaimer file is read. FindDisclaimer
 * tries the active language's file slot, then the default slot, then the inline text. It joins a
 * named file to the source folder. ReadDisclaimerText drops each file's first two bytes and
 * refuses files over 4 MiB.
 */
#include "fakes/memory_file_system.h"
#include "setup/ui/disclaimer_source.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Kind = DisclaimerSource::Kind;

// One row of the table: what the three sources hold, and the kind and path expected back.
struct DisclaimerCase {
    const char* name;
    const char* languageFile; // slot of the active language (French)
    const char* defaultFile;
    const char* inlineText;
    Kind kind;
    const char* path;
};

TEST(DisclaimerSource, LanguageFileThenDefaultFileThenInlineText) {
    const DisclaimerCase cases[] = {
        {"nothing", "", "", "", Kind::None, ""},
        {"inline only", "", "", "Terms\r\n", Kind::Inline, ""},
        {"language file wins", "fr.txt", "en.txt", "Terms\r\n", Kind::File, "D:\\SETUP\\fr.txt"},
        {"default file", "", "\\en.txt", "Terms\r\n", Kind::File, "D:\\SETUP\\en.txt"},
        {"named file missing", "gone.txt", "en.txt", "", Kind::MissingFile, "D:\\SETUP\\gone.txt"},
    };
    for (const DisclaimerCase& c : cases) {
        // A new file system per case keeps one case's lookups from changing the next.
        fakes::MemoryFileSystem files{{"D:"}};
        files.AddFolder("D:\\SETUP");
        files.AddFile("D:\\SETUP\\fr.txt", "XYBonjour");
        files.AddFile("D:\\SETUP\\en.txt", "XYHello");
        Disclaimer disclaimer;
        disclaimer.disclaimerFiles[2] = c.languageFile;
        disclaimer.disclaimerFiles[kDisclaimerDefaultSlot] = c.defaultFile;
        disclaimer.disclaimerText = c.inlineText;
        const DisclaimerSource source = FindDisclaimer(disclaimer, 200, "D:\\SETUP", files);
        EXPECT_EQ(source.kind, c.kind) << c.name;
        EXPECT_EQ(source.path, c.path) << c.name;
        if (c.kind == Kind::Inline) {
            EXPECT_EQ(source.text, c.inlineText) << c.name;
        }
    }
}

TEST(DisclaimerSource, FileTextSkipsItsFirstTwoBytes) {
    fakes::MemoryFileSystem files{{"D:"}};
    files.AddFolder("D:\\SETUP");
    files.AddFile("D:\\SETUP\\en.txt", "XYHello");
    files.AddFile("D:\\SETUP\\one.txt", "X");
    EXPECT_EQ(ReadDisclaimerText(files, "D:\\SETUP\\en.txt"), "Hello");
    // A one-byte file has nothing left once two bytes are dropped, so its text is empty rather
    // than absent.
    EXPECT_EQ(ReadDisclaimerText(files, "D:\\SETUP\\one.txt"), "");
    EXPECT_EQ(ReadDisclaimerText(files, "D:\\SETUP\\none.txt"), std::nullopt);
}

TEST(DisclaimerSource, AFileOverFourMebibytesIsRefusedUnread) {
    fakes::MemoryFileSystem files{{"D:"}};
    files.AddFolder("D:\\SETUP");
    const std::string most(4u << 20, 'a');
    files.AddFile("D:\\SETUP\\most.txt", most);
    files.AddFile("D:\\SETUP\\over.txt", most + "a");
    // Exactly 4 MiB (4194304 bytes) is read; one byte more gives nothing.
    EXPECT_EQ(ReadDisclaimerText(files, "D:\\SETUP\\most.txt"), most.substr(2));
    EXPECT_EQ(ReadDisclaimerText(files, "D:\\SETUP\\over.txt"), std::nullopt);
}

} // namespace
} // namespace qvl
