/*
 * Splits the raw command line at the definition file name into a source folder and the arguments
 * after it, and tests those arguments for switches.
 */
#include "setup/startup/command_line.h"

#include "setup/startup/text.h"

namespace qvl {

namespace {
constexpr std::string_view kDefinitionName = "QVLSET.DAT";

std::string WithoutTrailingBackslash(std::string_view path) {
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return std::string(path);
}
} // namespace

CommandLine ParseCommandLine(std::string_view raw, std::string_view ownFolder) {
    CommandLine result;
    // The search runs in upper case, so "qvlset.dat" is found too; when the name is absent, the
    // own folder is the source and the whole line becomes the arguments.
    const size_t at = text::Upper(raw).find(kDefinitionName);
    if (at == std::string::npos) {
        result.sourceFolder = std::string(ownFolder);
        result.commandArgs = std::string(raw);
        return result;
    }
    result.sourceFolder = WithoutTrailingBackslash(text::Trim(raw.substr(0, at)));
    result.commandArgs = text::Trim(raw.substr(at + kDefinitionName.size()));
    result.exeFolder = std::string(ownFolder);
    return result;
}

bool HasSwitch(std::string_view commandArgs, std::string_view name) {
    // A substring test, so "/S" also matches inside "/SILENT".
    return text::Contains(text::Upper(commandArgs), text::Upper(name));
}

bool IsDiagnosticMode(std::string_view commandArgs) {
    return text::Upper(commandArgs) == "/DIAG";
}

} // namespace qvl
