/*
 * Replaces a token without regard to case. Each pass uppercases the whole current line and finds
 * the next token from the search position. The replacement is asked for its text with the rest of
 * the line after the token, then spliced in.
 */
#include "setup/definition/token_replace.h"

#include "setup/base/text.h"

namespace qvl {

int ReplaceToken(std::string& line, std::string_view upperToken, const TokenReplacement& with) {
    if (upperToken.empty()) return 0;
    int count = 0;
    std::size_t from = 0;
    for (;;) {
        // The line is uppercased again on each pass because earlier replacements changed it.
        const std::size_t at = text::Upper(line).find(upperToken, from);
        if (at == std::string::npos) return count;
        const std::size_t after = at + upperToken.size();
        const std::string replacement = with(std::string_view(line).substr(after));
        line.replace(at, upperToken.size(), replacement);
        // The search resumes past the inserted text, so replacing "X" with "XX" ends instead of
        // looping.
        from = at + replacement.size();
        ++count;
    }
}

int ReplaceToken(std::string& line, std::string_view upperToken, std::string_view with) {
    return ReplaceToken(line, upperToken, [with](std::string_view) { return std::string(with); });
}

} // namespace qvl
