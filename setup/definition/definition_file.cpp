#include "setup/definition/definition_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace qvl {
namespace {

// Each failure kind gets the same fatal report, kMessageFilesNotAccessible, and the lines stay
// empty.
DefinitionReadResult Failed(DefinitionFileFailure failure) {
    DefinitionReadResult result;
    result.failure = failure;
    result.outcome.fatal = Report::Message(kMessageFilesNotAccessible);
    return result;
}

} // namespace

std::vector<std::string> SplitDefinitionText(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    // Without this flag a terminator at the very end would add an empty line. For example,
    // "a\r\nb\n" gives ["a","b"], while "a\r\n\r\n" gives ["a",""].
    bool pending = false; // characters (or a terminator) seen since the last stored line
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            pending = false;
            // CR LF counts as one break, but LF CR counts as two, so "\n\r" yields two empty
            // lines.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(current));
    return lines;
}

DefinitionFileBytes LoadDefinitionFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Not-found is checked before ec, because status also sets ec for a missing file; this keeps
    // NotFound apart from Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        return {{}, DefinitionFileFailure::NotFound};
    }
    if (ec || !std::filesystem::is_regular_file(status)) {
        return {{}, DefinitionFileFailure::Unreadable};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, DefinitionFileFailure::Unreadable};
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end of the file is expected, so only a bad stream counts as a read failure.
    if (in.bad()) return {{}, DefinitionFileFailure::Unreadable};
    return {std::move(bytes), std::nullopt};
}

DefinitionReadResult ReadDefinitionText(std::string_view bytes, const DecipherFunction& decipher) {
    std::vector<std::string> split = SplitDefinitionText(bytes);
    // The limit counts the lines as read, marker line included.
    if (split.size() > static_cast<std::size_t>(DefinitionLines::kMaxLines)) {
        return Failed(DefinitionFileFailure::TooManyLines);
    }
    DefinitionReadResult result;
    result.lines = DefinitionLines(std::move(split));
    result.enciphered = !result.lines.Empty() && result.lines[1] == kEncipheredMarker;
    // With no decipher function, an enciphered file comes back as read, with enciphered still
    // true.
    if (result.enciphered && decipher) {
        DecipherResult plain = decipher(result.lines);
        result.outcome.reports = std::move(plain.reports);
        if (plain.plain) {
            // The 8000-line limit holds for the plain lines as well.
            if (plain.plain->LineCount() > DefinitionLines::kMaxLines) {
                // The failed result keeps the enciphered flag and the decipher reports, so they
                // reach the caller with the fatal message.
                DefinitionReadResult failed = Failed(DefinitionFileFailure::TooManyLines);
                failed.enciphered = true;
                failed.outcome.reports = std::move(result.outcome.reports);
                return failed;
            }
            result.lines = std::move(*plain.plain);
        }
    }
    return result;
}

DefinitionReadResult ReadDefinitionFile(const std::filesystem::path& path,
                                        const DecipherFunction& decipher) {
    DefinitionFileBytes file = LoadDefinitionFileBytes(path);
    if (file.failure) return Failed(*file.failure);
    // An empty decipher argument falls back to DecipherThroughFile, so the password check rereads
    // this same path.
    return ReadDefinitionText(file.bytes, decipher ? decipher : DecipherThroughFile(path));
}

} // namespace qvl
