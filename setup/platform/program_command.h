#pragma once
// A program to start: the full path of its file, and the arguments it is given. The system
// is never left to guess where a program's path ends (an unquoted "C:\Program Files\..."
// would start "C:\Program.exe" when one is there), nor to search folders for it.

#include <string>
#include <string_view>

namespace qvl {

struct ProgramCommand {
    std::string program;   // a full path: "X:\..." or "\\server\share\..."
    std::string arguments; // handed over as they stand
};

// "X:\..." or "\\server\...": the only forms a program is started from.
inline bool IsFullPath(std::string_view path) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
    return path.size() >= 3 && path.starts_with("\\\\") && path[2] != '\\';
}

// The command line the program sees: its path in quotes, then the arguments.
inline std::string CommandLineText(const ProgramCommand& command) {
    std::string line = "\"" + command.program + "\"";
    if (!command.arguments.empty()) line += " " + command.arguments;
    return line;
}

} // namespace qvl
