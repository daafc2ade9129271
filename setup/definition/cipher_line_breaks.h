#pragma once
// Inside the enciphered head, lines are one text joined by carriage return and
// line feed; these turn a list of lines into that text and back.

#include <string>
#include <string_view>
#include <vector>

namespace qvl::cipher {

inline constexpr std::string_view kLineBreak = "\r\n";

std::string JoinCrLf(const std::vector<std::string>& lines);

// An empty text is one empty line, so joining and splitting round-trip.
std::vector<std::string> SplitCrLf(std::string_view text);

} // namespace qvl::cipher
