// The definition reader's bridge to the decipher module.
#include <utility>

#include "setup/definition/decipher.h"
#include "setup/definition/definition_file.h"

namespace qvl {
namespace {

// Converts the decipher module's result: a message becomes one error box with its title, and plain
// lines are wrapped as DefinitionLines. Both can be present, or neither.
DecipherResult FromDeciphered(DecipheredFile deciphered) {
    DecipherResult result;
    if (deciphered.message) {
        Report box = Report::ErrorBox(deciphered.message->text);
        box.title = deciphered.message->title;
        result.reports.push_back(std::move(box));
    }
    if (deciphered.plainLines) result.plain = DefinitionLines(std::move(*deciphered.plainLines));
    return result;
}

} // namespace

// Deciphers only what is already in memory; the file is never read again.
DecipherResult DecipherInMemory(const DefinitionLines& asRead) {
    return FromDeciphered(DecipherDefinitionFile(asRead.All()));
}

DecipherFunction DecipherThroughFile(const std::filesystem::path& path) {
    // The path is captured by value, so the returned function stays usable after the caller's path
    // is gone.
    return [path](const DefinitionLines& asRead) {
        // Any load failure on the reread gives nullopt. Otherwise the bytes are split exactly as
        // on the first read.
        const ReadFileLines readAgain = [&path]() -> std::optional<std::vector<std::string>> {
            DefinitionFileBytes file = LoadDefinitionFileBytes(path);
            if (file.failure) return std::nullopt;
            return SplitDefinitionText(file.bytes);
        };
        return FromDeciphered(DecipherDefinitionFile(asRead.All(), readAgain));
    };
}

} // namespace qvl
