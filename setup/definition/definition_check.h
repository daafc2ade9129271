#pragma once
// The publishers' check of a definition: every problem that would stop setup and every
// statement that setup would silently leave out, each with the line it is on. Setup itself
// stops at its first error; the check goes on past each one to find the others.

#include <string>
#include <vector>

#include "setup/base/report.h"
#include "setup/definition/definition_lines.h"

namespace qvl {

struct DefinitionProblem {
    enum class Severity {
        Error,   // setup stops on it
        Warning, // setup goes on without the statement, or shows a notice and goes on
    };
    Severity severity = Severity::Error;
    int line = 0;     // 1-based; 0 when it concerns the file as a whole
    std::string text; // what setup shows, or what the check found
    friend bool operator==(const DefinitionProblem&, const DefinitionProblem&) = default;
};

struct DefinitionCheck {
    std::vector<DefinitionProblem> problems; // by line, problems of the whole file first
    bool refused = false;                    // setup would stop on this file
    bool cutShort = false; // so many errors that the check stopped looking for more
};

// A report as the check prints it: its text, or the number of its message, and for a message
// box its title.
std::string ShownText(const Report& report);

// Checks plain definition lines (deciphered already) as setup reads them in both settings
// passes with its item reader, on a 64-bit Windows. `sourceFolder` is the package folder,
// setup's source folder. Folder tokens stay unresolved: a "<SYSTEMFOLDER>" token counts as the
// system folder.
DefinitionCheck CheckDefinition(const DefinitionLines& lines, const std::string& sourceFolder);

} // namespace qvl
