/*
 * Checks the password of an enciphered definition file and deciphers its lines. CheckPassword
 * finds the key material in a head of whole lines, rebuilds the tables from the seed and compares
 * the deciphered password. DecipherLines then deciphers a head block, with the marker and the key
 * material removed, and each later line on its own. The public entries can take the password lines
 * from a second reading of the file and decipher the lines read first.
 */
#include "setup/definition/decipher.h"

#include <algorithm>

#include "setup/definition/cipher_key_material.h"
#include "setup/definition/cipher_line_breaks.h"
#include "setup/definition/cipher_seed.h"

namespace qvl {

namespace {

using cipher::kLineBreak;

char AsciiUpper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// The head the password check searches: whole lines until the joined text is
// at least the head limit plus the marker's length.
std::string PasswordHead(const std::vector<std::string>& lines) {
    // The marker's length is added because the marker line is counted in the head. A line is
    // always taken whole, even when it overshoots the wanted size.
    const std::size_t wanted = cipher::kHeadLimit + cipher::kEncipheredMarker.size();
    std::string head;
    for (std::size_t i = 0; i < lines.size() && head.size() < wanted; ++i) {
        if (i > 0) head += kLineBreak;
        head += lines[i];
    }
    return head;
}

// The head block of the deciphering step and the number of lines it took.
struct HeadBlock {
    std::string text;
    std::size_t lineCount = 0;
};

// Each line is added with its break, and the loop stops once the text plus the marker's length
// reaches the limit. The last break is then cut off. An empty list gives an empty text and a line
// count of 0.
HeadBlock CollectHeadBlock(const std::vector<std::string>& lines) {
    HeadBlock head;
    while (head.lineCount < lines.size()) {
        head.text += lines[head.lineCount++];
        head.text += kLineBreak;
        if (head.text.size() + cipher::kEncipheredMarker.size() >= cipher::kHeadLimit) break;
    }
    if (head.lineCount > 0) head.text.resize(head.text.size() - kLineBreak.size());
    return head;
}

// Cuts the first marker and the line break after it. The guard keeps substr from starting past the
// end when nothing follows the marker.
std::string RemoveMarker(std::string head) {
    const std::size_t at = head.find(cipher::kEncipheredMarker);
    if (at == std::string::npos) return head;
    const std::size_t after = at + cipher::kEncipheredMarker.size() + kLineBreak.size();
    return head.substr(0, at) + (after < head.size() ? head.substr(after) : std::string());
}

DecipherMessage Box(std::string_view text) {
    return {std::string(text), std::string(kErrorBoxTitle)};
}

} // namespace

PasswordCheck CheckPassword(const std::vector<std::string>& fileLines, std::string_view password) {
    const KeyLookup lookup = FindKeyMaterial(PasswordHead(fileLines));
    if (lookup.outcome == KeySearch::NoFirstDelimiter)
        return {PasswordOutcome::NoKeyMaterial, std::nullopt, std::nullopt};
    if (!lookup.key) return {PasswordOutcome::Unreadable, std::nullopt, std::nullopt};

    const std::optional<float> seed = SeedFromText(lookup.key->seedText);
    if (!seed) return {PasswordOutcome::Unreadable, std::nullopt, std::nullopt};

    CipherTables tables = BuildTables(*seed);
    // Only ASCII letters are matched regardless of case; every other character must match exactly.
    if (EqualsIgnoringCase(DecipherText(lookup.key->passwordText, tables), password))
        return {PasswordOutcome::Accepted, std::move(tables), std::nullopt};
    return {PasswordOutcome::Rejected, std::nullopt, Box(kPasswordIncorrectText)};
}

std::vector<std::string> DecipherLines(const std::vector<std::string>& fileLines,
                                       const CipherTables& tables) {
    const HeadBlock head = CollectHeadBlock(fileLines);
    // The marker and the key material are removed while the head is still enciphered, since the
    // delimiters are searched for in that form.
    const std::string plainHead = DecipherText(RemoveKeyMaterial(RemoveMarker(head.text)), tables);

    // The deciphered head splits back into lines at its CRLF breaks, and the lines past the head
    // block follow.
    std::vector<std::string> plain = cipher::SplitCrLf(plainHead);
    plain.reserve(plain.size() + fileLines.size() - head.lineCount);
    for (std::size_t i = head.lineCount; i < fileLines.size(); ++i)
        plain.push_back(DecipherText(fileLines[i], tables));
    return plain;
}

namespace {

DecipheredFile Decipher(const std::vector<std::string>& passwordSource,
                        const std::vector<std::string>& linesAsRead) {
    PasswordCheck check = CheckPassword(passwordSource, cipher::kPassword);
    // Every outcome other than Accepted leaves plainLines empty; only Rejected carries a message.
    if (check.outcome != PasswordOutcome::Accepted) return {std::nullopt, std::move(check.message)};
    return {DecipherLines(linesAsRead, *check.tables), std::nullopt};
}

} // namespace

DecipheredFile DecipherDefinitionFile(const std::vector<std::string>& linesAsRead,
                                      const ReadFileLines& readAgain) {
    const std::optional<std::vector<std::string>> reread = readAgain();
    // When the second reading fails, the decrypt-failed box is returned and the password is not
    // checked.
    if (!reread) return {std::nullopt, Box(kDecryptFailedText)};
    return Decipher(*reread, linesAsRead);
}

DecipheredFile DecipherDefinitionFile(const std::vector<std::string>& linesAsRead) {
    // With no second reading, the same lines serve both the password check and the deciphering.
    return Decipher(linesAsRead, linesAsRead);
}

} // namespace qvl
