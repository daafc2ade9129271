#pragma once
// The files in which setup hands the launcher what to open once it has ended, and how the
// launcher opens each of their lines: with the user's own rights, never elevated.

#include "setup/platform/program_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvl::launcher {

// The lines of a return file that say something, trimmed, in file order.
std::vector<std::string> ReturnCommands(std::string_view fileText);

struct Opening {
    enum class Kind {
        Program,  // started by its full path with its arguments
        Document, // opened with the shell's default action
        Refused,  // a program not named by its full path: never searched for
    };
    Kind kind = Kind::Refused;
    ProgramCommand program; // Program
    std::string document;   // Document: the line as written
    std::string folder;     // where it runs or opens: the folder of its program or document
};

// A line naming a program (".exe", ".com", ".bat" or ".pif") is split into the program and its
// arguments as setup splits it; any other line is a document.
Opening OpeningOf(const std::string& command);

} // namespace qvl::launcher
