#pragma once
// Turns an enciphered definition file back into plain definition lines.
// Failures are values: the caller keeps the lines as read (its section check
// then ends the program) and shows the message box, if any, at every silent
// level.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/definition/cipher_tables.h"

namespace qvl {

struct DecipherMessage {
    std::string text;
    std::string title;
};

inline constexpr std::string_view kPasswordIncorrectText =
    "Password incorrect.  The password does not match the password used to encrypt this file.";
inline constexpr std::string_view kDecryptFailedText =
    "An error occurred while trying to decrypt the settings file.  Program cannot be installed.";
inline constexpr std::string_view kErrorBoxTitle = "Error";

enum class PasswordOutcome {
    Accepted,
    NoKeyMaterial, // silent: the section check reports the file
    Unreadable,    // silent: key material present but unusable
    Rejected,      // the password box is shown
};

struct PasswordCheck {
    PasswordOutcome outcome;
    std::optional<CipherTables> tables;     // set when accepted
    std::optional<DecipherMessage> message; // set when rejected
};

// Looks for the key material in the head of the file's lines (marker line
// included), rebuilds the tables from its seed and proves them with the
// password, compared without regard to letter case.
PasswordCheck CheckPassword(const std::vector<std::string>& fileLines, std::string_view password);

// The file's lines, marker line included, deciphered; the marker and every
// triple's key material in the head block are removed.
std::vector<std::string> DecipherLines(const std::vector<std::string>& fileLines,
                                       const CipherTables& tables);

struct DecipheredFile {
    std::optional<std::vector<std::string>> plainLines; // empty: keep the lines as read
    std::optional<DecipherMessage> message;
};

// Reads the file again for the password check; empty when it cannot be opened.
using ReadFileLines = std::function<std::optional<std::vector<std::string>>()>;

DecipheredFile DecipherDefinitionFile(const std::vector<std::string>& linesAsRead,
                                      const ReadFileLines& readAgain);

// For callers that hold the whole file already, such as the publishers' tool.
DecipheredFile DecipherDefinitionFile(const std::vector<std::string>& linesAsRead);

} // namespace qvl
