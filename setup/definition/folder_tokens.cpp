#include "setup/definition/folder_tokens.h"

#include "setup/base/text.h"
#include "setup/definition/folder_write_test.h"
#include "setup/definition/special_folder_numbers.h"
#include "setup/definition/token_replace.h"

#include <charconv>
#include <optional>

namespace qvl {

namespace {

constexpr std::string_view kSpecialFolderStart = "<&H";

// The hexadecimal number after "&H": one to eight digits and nothing else.
std::optional<int32_t> ReadFolderNumber(std::string_view digits) {
    // Allowing at most eight digits keeps the value within 32 bits. For example, "1A" gives 26,
    // while "" or "1A2B3C4D5" gives no value.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Values above 0x7FFFFFFF wrap to negative numbers in the cast.
    return static_cast<int32_t>(value);
}

class LineResolver {
  public:
    // Only a user known to lack administrator rights gets his own folders and the write
    // tests; while the administrator test has not run, nobody does.
    LineResolver(const FolderTokenSources& sources, bool allowNonAdmin)
        : sources_(sources),
          restricted_(allowNonAdmin && sources.state.isAdmin == AdminRights::Absent) {}

    // Set by any Windows or system folder token whether or not the user is restricted; for
    // ROOTDRIVE and special folders, set only when restricted and a folder is not writable.
    bool nonAdminBlocked = false;

    // False when a special folder token cannot be read.
    bool Resolve(std::string& line) {
        const std::string& windows = sources_.state.windowsFolder;
        if (ReplaceToken(line, "<WINDOWSFOLDER>", windows) > 0) nonAdminBlocked = true;
        if (ReplaceToken(line, "<SYSTEMFOLDER>", sources_.state.systemFolder) > 0)
            nonAdminBlocked = true;

        // The drive comes from the Windows folder's first character: "C:\Windows" gives "C:".
        const std::string drive = windows.substr(0, 1) + ":";
        ReplaceToken(line, "<ROOTDRIVE>", [&](std::string_view rest) {
            if (restricted_ && !IsFolderWritable(sources_.files, drive)) nonAdminBlocked = true;
            // An empty rest gets a trailing backslash, "C:\"; otherwise the bare "C:" is used.
            return rest.empty() ? drive + "\\" : drive;
        });
        return ResolveSpecialFolders(line);
    }

  private:
    bool ResolveSpecialFolders(std::string& line) {
        for (std::size_t from = 0;;) {
            // The line is uppercased again on each pass because the previous replace changed it;
            // the search runs on the uppercase copy so "<&h" matches too.
            const std::string upper = text::Upper(line);
            const std::size_t start = upper.find(kSpecialFolderStart, from);
            if (start == std::string::npos) return true;
            const std::size_t end = upper.find('>', start);
            // A "<&H" with no closing '>' after it fails the whole line.
            if (end == std::string::npos) return false;
            const std::size_t digitsAt = start + kSpecialFolderStart.size();
            std::optional<int32_t> number =
                ReadFolderNumber(std::string_view(upper).substr(digitsAt, end - digitsAt));
            if (!number) return false;

            // For a restricted user on a line that also holds "<LOCATION>", the number is swapped
            // for that user's own folder.
            if (restricted_ && text::Contains(upper, "<LOCATION>"))
                *number = UsersOwnFolderFor(*number);
            const std::string path = SpecialFolderPath(*number, sources_);
            // The replacement spans from '<' through '>'.
            line.replace(start, end - start + 1, path);
            if (restricted_ && !Writable(path)) nonAdminBlocked = true;
            // The search resumes after the inserted path, so a path that itself contains "<&H" is
            // not read again.
            from = start + path.size();
        }
    }

    bool Writable(const std::string& path) {
        // kFolderNotFound counts as not writable without running a write test.
        return path != kFolderNotFound && IsFolderWritable(sources_.files, path);
    }

    const FolderTokenSources& sources_;
    const bool restricted_;
};

} // namespace

FolderTokenResult ResolveFolderTokens(DefinitionLines& lines, const FolderTokenSources& sources,
                                      bool allowNonAdmin) {
    FolderTokenResult result;
    LineResolver resolver(sources, allowNonAdmin);
    for (int i = 1; i <= lines.LineCount(); ++i) {
        // The walk stops at the first line that fails.
        if (!resolver.Resolve(lines[i])) {
            Report fatal = Report::Notice(kFolderTokenErrorText);
            fatal.silentReturnText = kFolderTokenErrorReturnText;
            result.outcome.fatal = fatal;
            break;
        }
    }
    result.nonAdminBlocked = resolver.nonAdminBlocked;
    return result;
}

} // namespace qvl
