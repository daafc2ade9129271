// The uninstaller's messages: every language carries 86 to 94, and each keeps
// the display-name slot where English has one.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Keeps only lines that begin with an integer id, taking the text between the first and last
// double quote. A later line with the same id replaces an earlier one.
std::map<int, std::string> ReadStrings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::map<int, std::string> strings;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int id = 0;
        if (!(words >> id)) continue;
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        // close == open means the line has a single quote mark, so there is no string to take.
        if (open == std::string::npos || close == open) continue;
        strings[id] = line.substr(open + 1, close - open - 1);
    }
    return strings;
}

// Counts non-overlapping "%1" occurrences by resuming the search two characters past each match.
std::size_t Slots(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t p = text.find("%1"); p != std::string::npos; p = text.find("%1", p + 2))
        ++n;
    return n;
}

TEST(UninstallMessages, EveryLanguageHasThemWithTheNameSlot) {
    const auto strings =
        ReadStrings(std::string(QVL_SOURCE_DIR) + "/setup/ui/resources/uninstall_messages.rc");
    // Exactly 108 strings: 12 languages times 9 messages, so no stray ids are allowed either.
    EXPECT_EQ(strings.size(), 12u * 9u);
    for (int language = 1; language <= 12; ++language) {
        for (int n = 86; n <= 94; ++n) {
            // Ids are 100 × language + n. For example, language 3 message 90 is 390.
            const auto it = strings.find(100 * language + n);
            ASSERT_NE(it, strings.end()) << language << " " << n;
            EXPECT_FALSE(it->second.empty());
            // Compared with language 1's count (ids 186 to 194), so each translation keeps as many
            // name slots as the first language.
            EXPECT_EQ(Slots(it->second), Slots(strings.at(100 + n))) << it->second;
        }
    }
}

} // namespace
