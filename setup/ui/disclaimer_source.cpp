#include "setup/ui/disclaimer_source.h"

#include "setup/base/file_helpers.h"

namespace qvl {

std::string DisclaimerUnreadableText(const std::string& path) {
    return "The file: " + path +
           " that contains information about the program cannot be accessed or is having "
           "trouble being read correctly.  Perhaps it is too long?  You cannot install this "
           "program.";
}

namespace {

// Bigger than any agreement a user reads: such a file is refused before it is read
// (with the notice for a file that cannot be read), so that a damaged or enormous
// file cannot take the machine's memory.
constexpr uint64_t kMostDisclaimerBytes = 4u << 20;

bool TooBig(FileSystem& files, const std::string& path) {
    uint64_t size = 0;
    files.FindFiles(path, [&size](const FindEntry& entry) {
        size = entry.size;
        return false;
    });
    return size > kMostDisclaimerBytes;
}

std::string FileNameFor(const Disclaimer& disclaimer, int16_t languageBase) {
    const int slot = languageBase / 100;
    if (slot >= 1 && slot <= 12 && !disclaimer.disclaimerFiles[slot].empty())
        return disclaimer.disclaimerFiles[slot];
    return disclaimer.disclaimerFiles[kDisclaimerDefaultSlot];
}

} // namespace

DisclaimerSource FindDisclaimer(const Disclaimer& disclaimer, int16_t languageBase,
                                const std::string& sourceFolder, FileSystem& files) {
    DisclaimerSource source;
    const std::string name = FileNameFor(disclaimer, languageBase);
    if (!name.empty()) {
        source.path = sourceFolder + (name.front() == '\\' ? "" : "\\") + name;
        source.kind = PathExists(files, source.path) ? DisclaimerSource::Kind::File
                                                     : DisclaimerSource::Kind::MissingFile;
        return source;
    }
    if (!disclaimer.disclaimerText.empty()) {
        source.kind = DisclaimerSource::Kind::Inline;
        source.text = disclaimer.disclaimerText;
    }
    return source;
}

std::optional<std::string> ReadDisclaimerText(FileSystem& files, const std::string& path) {
    if (TooBig(files, path)) return std::nullopt;
    TextFileResult read = files.ReadText(path);
    if (read.error) return std::nullopt;
    return read.text.size() <= 2 ? std::string() : read.text.substr(2);
}

} // namespace qvl
