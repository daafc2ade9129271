/*
 * Separates the caller's part from the launcher's own command line and builds setup's command line
 * from it; IsQuietRun looks in the caller's part for /QUIET.
 */
#include "launcher/launcher_arguments.h"

#include "setup/base/command_line.h"

namespace qvl::launcher {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string CallerArguments(std::string_view commandLine) {
    std::size_t at = 0;
    if (commandLine.starts_with('"')) {
        const std::size_t close = commandLine.find('"', 1);
        // An unclosed quote makes the whole line the program name, so there are no arguments.
        at = close == std::string_view::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && !IsBlank(commandLine[at]))
            ++at;
    }
    while (at < commandLine.size() && IsBlank(commandLine[at]))
        ++at;
    return std::string(commandLine.substr(at));
}

std::string SetupArguments(std::string_view callerArguments, std::string_view ownPath) {
    std::string arguments = "/BS";
    if (!callerArguments.empty()) {
        arguments += ' ';
        arguments += callerArguments;
    }
    // Example: caller text /QUIET and path C:\a b\l.exe give /BS /QUIET "/PACKAGE=C:\a b\l.exe".
    arguments += " \"/PACKAGE=";
    arguments += ownPath;
    arguments += '"';
    return arguments;
}

bool IsQuietRun(std::string_view callerArguments) {
    // As setup reads it: a folder named by /DIR= is never searched for switches.
    std::string switches(callerArguments);
    TakeDirSwitch(switches);
    return HasSwitch(switches, "/QUIET");
}

} // namespace qvl::launcher
