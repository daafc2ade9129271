// Checks the string tables of setup/ui/resources/messages/*.rc: every language
// carries the same 85 messages, and the pieces that callers glue together
// (leading/trailing blanks, quotes, the Russian name slot) keep their shape.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parses each language's .rc message table once per suite into a map from resource id to text plus
// a list of parse problems, then checks the tables against English and against each other. Ids for
// language index i run from 100*i+1 to 100*i+85, so French message 5 is id 205. Tests check the
// count and range of ids, the exact English text of a few messages, that translations keep
// English's blanks and quote count, and the byte layout of the messages callers splice.
constexpr int kMessageCount = 85;

// The greeting is compared byte for byte with message 1 of that language, so the escaped literals
// must match the file's UTF-8 text exactly.
struct Language {
    const char* file;
    int index;            // resource ids are 100 * index + N
    const char* greeting; // message 1
};

const Language kLanguages[] = {
    {"english", 1, "Welcome to"},
    {"french", 2, "Bienvenue dans"},
    {"spanish", 3, "Bienvenido a"},
    {"german", 4, "Willkommen bei"},
    {"italian", 5, "Benvenuto in"},
    {"dutch", 6, "Welkom bij"},
    {"portuguese", 7, "Bem vindo ao"},
    {"japanese", 8, "\u6b53\u8fce\u3078\u306e"},
    {"korean", 9, "\uc5ec\ubcf4\uc138\uc694"},
    {"chinese_trad", 10, "\u6b61\u8fce"},
    {"chinese_simp", 11, "\u6b22\u8fce"},
    {"russian", 12,
     "\u0414\u043e\u0431\u0440\u043e \u043f\u043e\u0436\u0430\u043b\u043e\u0432\u0430\u0442\u044c "
     "\u0432 \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u0443"},
};

// Parse problems are gathered rather than stopping the read, so one test can report every bad line
// of a file.
struct Table {
    std::map<int, std::string> text; // resource id -> text
    std::vector<std::string> problems;
};

// Reads the `  <id> "text"` lines of one .rc file; "" inside a string is a quote.
Table readTable(const std::string& path) {
    Table t;
    // Opened in binary so CRLF files keep their '\r', which is stripped by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        t.problems.push_back("cannot open " + path);
        return t;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t p = line.find_first_not_of(" \t");
        // Lines whose first non-blank character is not a digit, such as headers and braces, are
        // skipped without a problem.
        if (p == std::string::npos || line[p] < '0' || line[p] > '9') continue;
        const std::string where = path + ":" + std::to_string(lineNo);
        int id = 0;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9')
            id = id * 10 + (line[p++] - '0');
        p = line.find_first_not_of(" \t", p);
        if (p == std::string::npos || line[p] != '"') {
            t.problems.push_back(where + ": no string after id");
            continue;
        }
        std::string text;
        bool closed = false;
        // A doubled quote adds one quote and skips its partner, so "a ""b""" yields a "b"; the
        // first single quote closes the string.
        for (++p; p < line.size(); ++p) {
            if (line[p] != '"') {
                text += line[p];
            } else if (p + 1 < line.size() && line[p + 1] == '"') {
                text += '"';
                ++p;
            } else {
                closed = true;
                ++p;
                break;
            }
        }
        // An unclosed string, or anything but blanks after the closing quote, is a problem and the
        // line is dropped.
        if (!closed || line.find_first_not_of(" \t", p) != std::string::npos) {
            t.problems.push_back(where + ": badly closed string");
            continue;
        }
        // A duplicate id keeps the first text and reports the later line.
        if (!t.text.emplace(id, text).second)
            t.problems.push_back(where + ": duplicate id " + std::to_string(id));
    }
    return t;
}

class MessageTable : public ::testing::Test {
  protected:
    // A missing file gives an empty table with a "cannot open" problem instead of an exception, so
    // the count test reports it.
    static void SetUpTestSuite() {
        for (const Language& lang : kLanguages)
            tables_[lang.index] = readTable(std::string(QVL_SOURCE_DIR) +
                                            "/setup/ui/resources/messages/" + lang.file + ".rc");
    }
    static const Table& table(int index) { return tables_.at(index); }
    // The id is 100 * index + n, so Russian message 31 is id 1231; a missing id returns "" so
    // comparisons fail with a message instead of throwing.
    static std::string message(int index, int n) {
        auto it = tables_.at(index).text.find(100 * index + n);
        return it == tables_.at(index).text.end() ? std::string() : it->second;
    }

  private:
    static inline std::map<int, Table> tables_;
};

// Counts spaces only; tabs are not blanks here, and an all-blank string counts its whole length.
std::size_t leadingBlanks(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

std::size_t trailingBlanks(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == ' ')
        ++n;
    return n;
}

std::size_t quotes(const std::string& s) {
    std::size_t n = 0;
    for (char c : s)
        n += c == '"';
    return n;
}

// Byte length of the UTF-8 sequence that starts with c.
std::size_t utf8Length(unsigned char c) {
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

TEST_F(MessageTable, EveryLanguageHasExactlyItsEightyFiveNonEmptyMessages) {
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.file);
        const Table& t = table(lang.index);
        for (const std::string& problem : t.problems)
            ADD_FAILURE() << problem;
        // Together with the range check and the per-number check below, a count of 85 means
        // exactly ids 100*i+1 to 100*i+85 exist.
        EXPECT_EQ(t.text.size(), static_cast<std::size_t>(kMessageCount));
        for (const auto& [id, text] : t.text) {
            EXPECT_TRUE(id > 100 * lang.index && id <= 100 * lang.index + kMessageCount)
                << "stray id " << id;
            EXPECT_FALSE(text.empty()) << "empty text at id " << id;
        }
        for (int n = 1; n <= kMessageCount; ++n)
            EXPECT_TRUE(t.text.count(100 * lang.index + n))
                << "missing id " << 100 * lang.index + n;
        EXPECT_EQ(message(lang.index, 1), lang.greeting);
    }
}

TEST_F(MessageTable, EnglishKeyMessagesAreExact) {
    const std::pair<int, const char*> expected[] = {
        {1, "Welcome to"},
        {5, ".  When you are ready, click the 'Install Now' button and "},
        {6, " will be installed."},
        {34, "Setup Error! Did you extract your files?  This setup program could not access one or "
             "more of the files it "
             "needed.  If you received this program as a .ZIP file, make sure you EXTRACT all of "
             "the files to the same "
             "folder before running Setup."},
        {52, "Error: No previous installation could be found to upgrade.  This installation is an "
             "upgrade for prior "
             "versions.  One of these prior versions could not be found on your computer and so "
             "thus there is nothing "
             "to upgrade."},
        {64, "ERROR: It appears that you are not an administrator.  In order to install this "
             "program, you must have "
             "administrator-level rights.  To install it, run this program as an administrator.  "
             "If you right-click on "
             "this .EXE and you see an option that says \"Run as\" you can use the window that "
             "appears to run this "
             "program as an administrator as long as you know the administrator password."},
        {84, "It is recommended that you allow this setup program to close them for you, but if "
             "you need to save "
             "anything in any open program, please do so now before clicking \"Yes.\""},
    };
    for (const auto& [n, text] : expected)
        EXPECT_EQ(message(1, n), text) << "message " << n;
}

TEST_F(MessageTable, TranslationsKeepTheBlanksAndQuotesOfEnglish) {
    for (const Language& lang : kLanguages) {
        // English is the reference and is not compared with itself.
        if (lang.index == 1) continue;
        SCOPED_TRACE(lang.file);
        for (int n = 1; n <= kMessageCount; ++n) {
            const std::string en = message(1, n);
            const std::string tr = message(lang.index, n);
            EXPECT_EQ(leadingBlanks(tr), leadingBlanks(en))
                << "message " << n << ": [" << tr << "]";
            EXPECT_EQ(trailingBlanks(tr), trailingBlanks(en))
                << "message " << n << ": [" << tr << "]";
            // Counts are of quotes after un-doubling, so a translation must keep as many literal
            // quotes as the English.
            EXPECT_EQ(quotes(tr), quotes(en)) << "message " << n << ": [" << tr << "]";
        }
    }
}

// Callers cut and splice some messages by character position; the shapes they
// rely on must hold in every language.
TEST_F(MessageTable, SplicedMessagesKeepTheShapeTheirCallersCut) {
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.file);
        // Message 21 follows the product name; the wizard shows it from its
        // third character, so a full stop and two blanks open it.
        const std::string wait = message(lang.index, 21);
        // Skips the whole first character, which may be several UTF-8 bytes, so for a text opening
        // with a full stop first is 1 and bytes 1 and 2 must be the blanks.
        const std::size_t first =
            wait.empty() ? 0 : utf8Length(static_cast<unsigned char>(wait[0]));
        EXPECT_EQ(wait.substr(first, 2), "  ") << "[" << wait << "]";
        // Some text must follow the two blanks.
        EXPECT_GT(wait.size(), first + 2) << "[" << wait << "]";
    }
    // Russian message 31 has a "..." slot where the product name goes, with a
    // blank on each side that the caller drops.
    const std::string done = message(12, 31);
    // Byte offset of the dots; the checks below need one blank just before them, one just after
    // and a non-blank next, so a slot at 10 needs blanks at bytes 9 and 13 and a non-blank at 14.
    const std::size_t slot = done.find("...");
    ASSERT_NE(slot, std::string::npos) << "[" << done << "]";
    // A slot at 0 or 1 would leave no text before the leading blank.
    EXPECT_GT(slot, 1u);
    EXPECT_EQ(done[slot - 1], ' ');
    // Guarantees bytes slot+3 and slot+4 exist before they are read.
    ASSERT_GT(done.size(), slot + 4);
    EXPECT_EQ(done[slot + 3], ' ');
    EXPECT_NE(done[slot + 4], ' ');
}

} // namespace
