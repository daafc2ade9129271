#pragma once
// Definition files as the tool reads and writes them: ANSI bytes, untouched.

#include <optional>
#include <string>
#include <vector>

namespace qvl::tool {

// The file's lines, split exactly as setup.exe splits them.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Every line followed by CR LF, the form setup.exe reads on every Windows.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace qvl::tool
