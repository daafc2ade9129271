/*
 * Reads a command text by searching an upper-cased copy for program extensions. IsProgramCommand
 * only tests for them, and SplitProgramCommand cuts the original text right after one.
 * ProgramFolder and QuotedCommandLine build on that split, while AbsoluteCommand only looks at how
 * the command starts.
 */
#include "setup/steps/program_commands.h"

#include "setup/base/text.h"

#include <array>
#include <string_view>

namespace qvl {

namespace {
constexpr std::array<std::string_view, 4> kProgramExtensions = {".EXE", ".COM", ".BAT", ".PIF"};
} // namespace

bool IsProgramCommand(const std::string& command) {
    const std::string upper = text::Upper(command);
    for (std::string_view extension : kProgramExtensions)
        if (text::Contains(upper, extension)) return true;
    return false;
}

SplitCommand SplitProgramCommand(const std::string& command) {
    const std::string upper = text::Upper(command);
    SplitCommand split{command, ""};
    // There is no break, so each later extension in the list that occurs overrides an earlier
    // split. "C:\T\RUN.EXE /Q" gives program "C:\T\RUN.EXE" and arguments "/Q".
    for (std::string_view extension : kProgramExtensions) {
        const size_t at = upper.find(extension);
        if (at == std::string::npos) continue;
        const size_t end = at + extension.size();
        split.program = command.substr(0, end);
        split.arguments = std::string(text::Trim(std::string_view(command).substr(end)));
    }
    return split;
}

std::string ProgramFolder(const std::string& command) {
    std::string program = SplitProgramCommand(command).program;
    // The program part of a quoted path ends at its extension, before the closing quote, so only
    // the opening quote needs dropping.
    if (!program.empty() && program.front() == '"') program.erase(0, 1);
    const size_t slash = program.rfind('\\');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string AbsoluteCommand(const std::string& command, const std::string& startFolder) {
    // A leading backslash, a leading quote or a colon at index 1 counts as already complete.
    // "bin\x.exe" under "C:\App" becomes "C:\App\bin\x.exe".
    if (command.starts_with("\\") || command.starts_with("\"") ||
        (command.size() > 1 && command[1] == ':'))
        return command;
    return startFolder + "\\" + command;
}

std::string QuotedCommandLine(const std::string& command) {
    if (command.starts_with("\"")) return command;
    const SplitCommand split = SplitProgramCommand(command);
    // Blanks around the program part are trimmed inside the quotes; a command with no extension is
    // quoted whole and has no arguments.
    std::string line = "\"" + std::string(text::Trim(split.program)) + "\"";
    if (!split.arguments.empty()) line += " " + split.arguments;
    return line;
}

} // namespace qvl
