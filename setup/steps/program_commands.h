#pragma once
// How a run-program command or OPENPROGRAM text is read: program or document, the program
// and its arguments, the folder it runs in, and the command line that starts it.

#include <string>

namespace qvl {

// A program names ".EXE", ".COM", ".BAT" or ".PIF" somewhere; anything else is a document.
bool IsProgramCommand(const std::string& command);

struct SplitCommand {
    std::string program;   // up to and including the extension
    std::string arguments; // the rest, trimmed
};
// The last of the four extensions found decides; a command without any is all program.
SplitCommand SplitProgramCommand(const std::string& command);

// The folder of the command's program (documents: of the command), without its backslash.
std::string ProgramFolder(const std::string& command);

// A command not starting with "\" and without a drive is completed below startFolder.
std::string AbsoluteCommand(const std::string& command, const std::string& startFolder);

// The command line that starts the program: its path quoted (a path with blanks is not
// split into a program and arguments by the system's guesswork), then the arguments.
std::string QuotedCommandLine(const std::string& command);

} // namespace qvl
