#pragma once
// The setup program's command line: an optional definition path ending in
// "QVLSET.DAT", then switches found anywhere in the rest, case-insensitively.

#include <string>
#include <string_view>

namespace qvl {

struct CommandLine {
    std::string commandArgs;     // without the /DIR= and /PACKAGE= switches and their paths
    std::string dirSwitchFolder; // the folder /DIR= names, unquoted; empty without it
    std::string packagePath;     // the packed program /PACKAGE= names; empty without it
    std::string sourceFolder;
    std::string exeFolder; // only set when the definition path came on the command line
};

// ownFolder: the folder of the running program, without trailing backslash.
CommandLine ParseCommandLine(std::string_view raw, std::string_view ownFolder);

// Takes "/DIR=folder" or /DIR="folder" out of the arguments, so that the
// folder's text is never searched for switches. Returns the folder.
std::string TakeDirSwitch(std::string& commandArgs);

// The same for "/PACKAGE=path": the packed program the launcher started us from.
std::string TakePackageSwitch(std::string& commandArgs);

// A switch such as "/SILENT" anywhere in the arguments, in any case.
bool HasSwitch(std::string_view commandArgs, std::string_view name);

// Diagnostic mode: the whole argument text is "/DIAG", in any case.
bool IsDiagnosticMode(std::string_view commandArgs);

} // namespace qvl
