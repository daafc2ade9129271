#pragma once
// Which disclaimer the installer shows before it installs: the file named for
// the active language, else the DEFAULT file, else the inline text. Both the
// classic window and the wizard ask the same question.

#include "setup/definition/item_lists.h"
#include "setup/platform/file_system.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qvl {

struct DisclaimerSource {
    enum class Kind {
        None,        // no file and no inline text: nothing to accept
        Inline,      // text holds the inline disclaimer
        File,        // path names an existing file
        MissingFile, // a file is named but does not exist: the program ends
    };
    Kind kind = Kind::None;
    std::string text;
    std::string path; // the setup program's folder + "\" + the name
};

inline constexpr const char* kDisclaimerFileMissingText =
    "The license/disclaimer file specified for this language cannot be found. You cannot "
    "install this program.";

// "The file: <path> that contains information ... cannot install this program."
std::string DisclaimerUnreadableText(const std::string& path);

// languageBase: 100 for English ... 1200 for Russian; sourceFolder: the setup
// program's folder (InitCurrentDir).
DisclaimerSource FindDisclaimer(const Disclaimer& disclaimer, int16_t languageBase,
                                const std::string& sourceFolder, FileSystem& files);

// A disclaimer file's text: everything after its first two bytes. None when
// the file cannot be read.
std::optional<std::string> ReadDisclaimerText(FileSystem& files, const std::string& path);

} // namespace qvl
