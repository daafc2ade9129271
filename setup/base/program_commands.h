#pragma once
// How a run-program command or OPENPROGRAM text is read: program or document, the program
// and its arguments, the folder it runs in, and the program to start.

#include "setup/platform/program_command.h"

#include <string>

namespace qvl {

// A program names ".EXE", ".COM", ".BAT" or ".PIF" somewhere; anything else is a document.
bool IsProgramCommand(const std::string& command);

struct SplitCommand {
    std::string program;   // up to and including the extension
    std::string arguments; // the rest, trimmed
};
// The program ends at the first of the four extensions that ends a word (followed by the end,
// a blank or a quote), so "C:\a.com\tool.exe" is one program and "tool.exe list.bat" a program
// with an argument. A command where no extension ends a word is all program.
SplitCommand SplitProgramCommand(const std::string& command);

// The folder of the command's program (documents: of the command), without its backslash.
std::string ProgramFolder(const std::string& command);

// A command not starting with "\" and without a drive is completed below startFolder.
std::string AbsoluteCommand(const std::string& command, const std::string& startFolder);

// The program to start for a command: a quoted program path is taken up to its closing
// quote, any other is split as above; the rest stays the arguments.
ProgramCommand ProgramCommandOf(const std::string& command);

} // namespace qvl
