#pragma once
// Reading the definition file "QVLset.dat" into DefinitionLines.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/base/report.h"
#include "setup/definition/cipher_constants.h"
#include "setup/definition/definition_lines.h"

namespace qvl {

inline constexpr const char* kDefinitionFileName = "QVLset.dat";
// First line of an enciphered file, compared character for character, case-sensitive.
inline constexpr std::string_view kEncipheredMarker = cipher::kEncipheredMarker;

// Splits file bytes (ANSI text) into lines. A line ends at CR or CR LF; a bare LF also ends
// a line, so that publisher files saved with Unix line ends read the
// same. The last line needs no terminator; a terminator at the very end adds no empty line.
std::vector<std::string> SplitDefinitionText(std::string_view bytes);

enum class DefinitionFileFailure {
    NotFound,    // no such file
    Unreadable,  // exists but cannot be opened or read (a folder of that name, no access...)
    TooManyLines // more than 8000 lines
};

struct DefinitionFileBytes {
    std::string bytes;
    std::optional<DefinitionFileFailure> failure;
};

// Reads the whole file; the default is the bare name in the current directory.
DefinitionFileBytes
LoadDefinitionFileBytes(const std::filesystem::path& path = kDefinitionFileName);

struct DecipherResult {
    // The plain lines; no value when deciphering failed: the lines then stay as read and the
    // section check ends the program with its notice.
    std::optional<DefinitionLines> plain;
    std::vector<Report> reports; // message boxes of the decipher step, shown in order
};

// Deciphers the lines as read, the marker line included.
using DecipherFunction = std::function<DecipherResult(const DefinitionLines&)>;

// The decipher step over lines already in memory, and over a file that it reads again for
// the password check (a file that has gone since is reported with a message box).
DecipherResult DecipherInMemory(const DefinitionLines& asRead);
DecipherFunction DecipherThroughFile(const std::filesystem::path& path);

struct DefinitionReadResult {
    DefinitionLines lines;
    bool enciphered = false;
    std::optional<DefinitionFileFailure> failure;
    Outcome outcome; // decipher reports; fatal = message 34 on any read failure
};

// From the file's bytes: split, limit to 8000 lines, detect the marker and decipher.
DefinitionReadResult ReadDefinitionText(std::string_view bytes,
                                        const DecipherFunction& decipher = DecipherInMemory);

// ReadDefinitionFile(): load "QVLset.dat" and read it. On `outcome.fatal` the caller stops
// Timer1 of FadeWelcome, shows message 34 at every silent level and calls CleanupAndExit.
// The file is deciphered through DecipherThroughFile(path) unless `decipher` is given.
DefinitionReadResult ReadDefinitionFile(const std::filesystem::path& path = kDefinitionFileName,
                                        const DecipherFunction& decipher = {});

} // namespace qvl
