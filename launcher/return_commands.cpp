/*
 * Splits a return file into trimmed lines that are not empty. It sorts each line into a program to
 * start, a document to open or a refused line, with the folder it opens in.
 */
#include "launcher/return_commands.h"

#include "setup/base/program_commands.h"
#include "setup/base/text.h"

namespace qvl::launcher {

std::vector<std::string> ReturnCommands(std::string_view fileText) {
    std::vector<std::string> commands;
    while (!fileText.empty()) {
        // Either \r or \n ends a line. In \r\n the \n then starts an empty line, which is dropped
        // after trimming.
        const std::size_t end = fileText.find_first_of("\r\n");
        const std::string_view line = fileText.substr(0, end);
        const std::string_view command = text::TrimBlanksTabs(line);
        if (!command.empty()) commands.emplace_back(command);
        if (end == std::string_view::npos) break;
        fileText.remove_prefix(end + 1);
    }
    return commands;
}

Opening OpeningOf(const std::string& command) {
    Opening opening;
    // A document that names no folder (a web address) opens without one.
    opening.folder = ProgramFolder(command);
    // When the folder followed by a backslash is not a full path, the opening gets no folder.
    if (!IsFullPath(opening.folder + "\\")) opening.folder.clear();
    if (!IsProgramCommand(command)) {
        opening.kind = Opening::Kind::Document;
        opening.document = command;
        return opening;
    }
    opening.program = ProgramCommandOf(command);
    opening.kind =
        IsFullPath(opening.program.program) ? Opening::Kind::Program : Opening::Kind::Refused;
    return opening;
}

} // namespace qvl::launcher
