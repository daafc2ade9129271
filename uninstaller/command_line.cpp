// Switches are recognised only as whole words, so a path that holds "/auto"
// inside a folder name is never mistaken for one.

#include "uninstaller/command_line.h"

#include "setup/base/text.h"

#include <charconv>

namespace qvl::uninstaller {
namespace {

// Compared with an upper-cased prefix, so /procreg: matches as well.
constexpr std::string_view kRegisterSwitch = "/PROCREG:";
constexpr std::string_view kRelocatedSwitch = "/RELOCATED:";

// The id must be all decimal digits, fit in 32 bits and be nonzero. /RELOCATED:12a and
// /RELOCATED:0 are refused, so the word stays part of the path.
bool ApplyRelocated(std::string_view word, UninstallCommand& command) {
    const std::string_view digits = word.substr(kRelocatedSwitch.size());
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || id == 0) return false;
    command.relocatedFrom = id;
    return true;
}

// Each flag assignment also serves as the true return value. The whole word is matched ignoring
// case, so /autox is not a switch.
bool ApplySwitch(std::string_view word, UninstallCommand& command) {
    const std::string upper = text::Upper(word);
    if (upper == "/AUTO") return command.automatic = true;
    if (upper == "/NS") return command.noSummary = true;
    if (upper == "/NR") return command.noRegistry = true;
    if (upper == "/QUIET") return command.quiet = true;
    if (upper.starts_with(kRelocatedSwitch)) return ApplyRelocated(word, command);
    return false;
}

// Blanks are trimmed outside and inside the quotes. A single quote character stays, because both
// ends must be quotes.
std::string Unquoted(std::string_view text) {
    text = text::TrimBlanksTabs(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text::TrimBlanksTabs(text));
}

// Splits off trailing switch words; what stays in front is the path.
std::string_view StripSwitches(std::string_view rest, UninstallCommand& command) {
    for (;;) {
        rest = text::TrimBlanksTabs(rest);
        const std::size_t blank = rest.find_last_of(" \t");
        const std::string_view word = blank == text::npos ? rest : rest.substr(blank + 1);
        if (word.empty() || word.front() != '/') return rest;
        UninstallCommand trial = command;
        if (!ApplySwitch(word, trial)) return rest;
        command = trial;
        rest = blank == text::npos ? std::string_view() : rest.substr(0, blank);
    }
}

} // namespace

std::string_view ArgumentsOf(std::string_view commandLine) {
    commandLine = text::TrimBlanksTabs(commandLine);
    // With a leading quote, the arguments start right after the closing quote; an unclosed quote
    // gives none.
    if (commandLine.starts_with('"')) {
        const std::size_t close = commandLine.find('"', 1);
        return close == text::npos ? std::string_view() : commandLine.substr(close + 1);
    }
    // An unquoted program path may hold blanks (Add/Remove Programs entries
    // written without quotes): it ends with the first ".exe" before a blank.
    const std::string upper = text::Upper(commandLine);
    for (std::size_t exe = upper.find(".EXE"); exe != text::npos;
         exe = upper.find(".EXE", exe + 1)) {
        const std::size_t end = exe + 4;
        if (end == upper.size()) return {};
        if (upper[end] == ' ' || upper[end] == '\t') return commandLine.substr(end + 1);
    }
    // With no .exe followed by a blank, the first blank ends the program name.
    const std::size_t blank = commandLine.find_first_of(" \t");
    return blank == text::npos ? std::string_view() : commandLine.substr(blank + 1);
}

std::optional<UninstallCommand> ParseUninstallCommand(std::string_view arguments) {
    UninstallCommand command;
    const std::string_view trimmed = text::TrimBlanksTabs(arguments);
    // substr stops at the end of the text, so arguments shorter than the switch simply do not
    // match. After /PROCREG:, what is left once trailing switches are removed is the folder.
    if (text::Upper(trimmed.substr(0, kRegisterSwitch.size())) == kRegisterSwitch) {
        command.kind = UninstallCommand::Kind::RegisterAfterRestart;
        const std::string_view rest =
            StripSwitches(trimmed.substr(kRegisterSwitch.size()), command);
        command.folder = Unquoted(rest);
        if (command.folder.empty()) return std::nullopt;
        return command;
    }
    // Otherwise switches come off the end and the unquoted rest is the file; a line of nothing but
    // switches gives an empty name and no command.
    command.uninstallFile = Unquoted(StripSwitches(trimmed, command));
    if (command.uninstallFile.empty()) return std::nullopt;
    return command;
}

} // namespace qvl::uninstaller
