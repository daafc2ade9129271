/*
 * Reads a run-program command into its program and arguments, its program's folder and an absolute
 * form. Extensions are found in an upper-cased copy, whose offsets stay valid in the command as
 * written. ProgramCommandOf tries a quoted path before the extension split.
 */
#include "setup/base/program_commands.h"

#include "setup/base/text.h"

#include <array>
#include <string_view>

namespace qvl {

namespace {

constexpr std::array<std::string_view, 4> kProgramExtensions = {".EXE", ".COM", ".BAT", ".PIF"};

bool EndsWord(const std::string& text, size_t at) {
    return at == text.size() || text[at] == ' ' || text[at] == '\t' || text[at] == '"';
}

} // namespace

bool IsProgramCommand(const std::string& command) {
    const std::string upper = text::Upper(command);
    for (std::string_view extension : kProgramExtensions)
        if (text::Contains(upper, extension)) return true;
    return false;
}

SplitCommand SplitProgramCommand(const std::string& command) {
    const std::string upper = text::Upper(command);
    size_t end = std::string::npos;
    for (std::string_view extension : kProgramExtensions) {
        // Each extension contributes its first word-ending hit, and end keeps the earliest of
        // them; for "tool.exe list.bat" end is 8, so ".BAT" at 13 is never searched.
        for (size_t at = upper.find(extension); at != std::string::npos && at < end;
             at = upper.find(extension, at + 1)) {
            if (EndsWord(upper, at + extension.size())) {
                end = at + extension.size();
                break;
            }
        }
    }
    if (end == std::string::npos) return {command, ""};
    return {command.substr(0, end), std::string(text::Trim(std::string_view(command).substr(end)))};
}

std::string ProgramFolder(const std::string& command) {
    const std::string program = ProgramCommandOf(command).program;
    const size_t slash = program.rfind('\\');
    // A program with no backslash gives an empty folder; "C:\a\b.exe" gives "C:\a".
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string AbsoluteCommand(const std::string& command, const std::string& startFolder) {
    // A leading backslash or quote, or a colon in the second position, counts as absolute.
    if (command.starts_with("\\") || command.starts_with("\"") ||
        (command.size() > 1 && command[1] == ':'))
        return command;
    return startFolder + "\\" + command;
}

ProgramCommand ProgramCommandOf(const std::string& command) {
    const std::string_view trimmed = text::Trim(command);
    if (trimmed.starts_with("\"")) {
        // Without a closing quote the whole text goes to the extension split, quote included.
        const size_t close = trimmed.find('"', 1);
        if (close != std::string_view::npos)
            return {std::string(trimmed.substr(1, close - 1)),
                    std::string(text::Trim(trimmed.substr(close + 1)))};
    }
    const SplitCommand split = SplitProgramCommand(std::string(trimmed));
    return {std::string(text::Trim(split.program)), split.arguments};
}

} // namespace qvl
