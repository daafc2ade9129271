#include "setup/base/command_line.h"

#include "setup/base/text.h"

namespace qvl {

namespace {
constexpr std::string_view kDefinitionName = "QVLSET.DAT";

// Takes "/NAME=value", /NAME="value" or "/NAME=value" (name in any case) out of the
// arguments and returns the value; empty when the switch is absent.
std::string TakePathSwitch(std::string& commandArgs, std::string_view name) {
    const size_t at = text::Upper(commandArgs).find(name);
    if (at == std::string::npos) return {};
    size_t start = at, from = at + name.size(), end;
    std::string folder;
    if (at > 0 && commandArgs[at - 1] == '"') {
        // The whole switch quoted, as programs that start us quote an argument with a blank.
        start = at - 1;
        end = commandArgs.find('"', from);
        folder =
            commandArgs.substr(from, end == std::string::npos ? std::string::npos : end - from);
        end = end == std::string::npos ? commandArgs.size() : end + 1;
    } else if (from < commandArgs.size() && commandArgs[from] == '"') {
        end = commandArgs.find('"', from + 1);
        folder = commandArgs.substr(from + 1,
                                    end == std::string::npos ? std::string::npos : end - from - 1);
        end = end == std::string::npos ? commandArgs.size() : end + 1;
    } else {
        end = commandArgs.find(' ', from);
        if (end == std::string::npos) end = commandArgs.size();
        folder = commandArgs.substr(from, end - from);
    }
    commandArgs = std::string(text::Trim(commandArgs.substr(0, start) + commandArgs.substr(end)));
    return std::string(text::Trim(folder));
}

// Both path switches out of the arguments; the package first, as its path is the longer.
void TakePathSwitches(CommandLine& result) {
    result.packagePath = TakePackageSwitch(result.commandArgs);
    result.dirSwitchFolder = TakeDirSwitch(result.commandArgs);
}

std::string WithoutTrailingBackslash(std::string_view path) {
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return std::string(path);
}
} // namespace

CommandLine ParseCommandLine(std::string_view raw, std::string_view ownFolder) {
    CommandLine result;
    const size_t at = text::Upper(raw).find(kDefinitionName);
    if (at == std::string::npos) {
        result.sourceFolder = std::string(ownFolder);
        result.commandArgs = std::string(raw);
        TakePathSwitches(result);
        return result;
    }
    // A definition path in quotes (it holds a blank) leaves no quote in either part.
    std::string_view folder = text::Trim(raw.substr(0, at));
    if (!folder.empty() && folder.front() == '"') folder.remove_prefix(1);
    std::string_view args = raw.substr(at + kDefinitionName.size());
    if (!args.empty() && args.front() == '"') args.remove_prefix(1);
    result.sourceFolder = WithoutTrailingBackslash(folder);
    result.commandArgs = text::Trim(args);
    result.exeFolder = std::string(ownFolder);
    TakePathSwitches(result);
    return result;
}

std::string TakeDirSwitch(std::string& commandArgs) {
    return TakePathSwitch(commandArgs, "/DIR=");
}

std::string TakePackageSwitch(std::string& commandArgs) {
    return TakePathSwitch(commandArgs, "/PACKAGE=");
}

bool HasSwitch(std::string_view commandArgs, std::string_view name) {
    return text::Contains(text::Upper(commandArgs), text::Upper(name));
}

bool IsDiagnosticMode(std::string_view commandArgs) {
    return text::Upper(commandArgs) == "/DIAG";
}

} // namespace qvl
