/*
 * Converts between a list of lines and one text joined by CRLF. SplitCrLf undoes JoinCrLf because
 * a break at the very end gives a final empty line.
 */
#include "setup/definition/cipher_line_breaks.h"

namespace qvl::cipher {

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += kLineBreak;
        text += lines[i];
    }
    return text;
}

std::vector<std::string> SplitCrLf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos;
         at = text.find(kLineBreak, from)) {
        lines.emplace_back(text.substr(from, at - from));
        from = at + kLineBreak.size();
    }
    // The text after the last break, possibly empty, is always the final line.
    lines.emplace_back(text.substr(from));
    return lines;
}

} // namespace qvl::cipher
