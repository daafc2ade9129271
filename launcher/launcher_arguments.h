#pragma once
// The launcher's command line and the one it gives setup.exe.

#include <string>
#include <string_view>

namespace qvl::launcher {

// What the caller gave after the program's name, read as the C runtime reads it: a quoted
// name ends at its closing quote, any other at the first blank or tab; blanks after it go too.
std::string CallerArguments(std::string_view commandLine);

// "/BS", the caller's own switches as given, and the way setup reaches the package: the
// launcher's own file, in quotes so that blanks in its path stay part of it.
std::string SetupArguments(std::string_view callerArguments, std::string_view ownPath);

// Under /QUIET nothing is shown: setup's return line and exit code tell the caller.
bool IsQuietRun(std::string_view callerArguments);

} // namespace qvl::launcher
