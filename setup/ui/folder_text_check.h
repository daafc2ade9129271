#pragma once
// Whether a text the user or a caller gives as the installation folder can be one at all,
// judged before anything is made: a full path below a drive or a network share, whose every
// name Windows can keep as written, short enough for the files that go into it.
//
// "/" is refused with the other characters a name cannot carry rather than read as a
// separator: everything after this check splits and compares folders at "\" only.

#include "setup/base/report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qvl {

enum class FolderTextProblem {
    None,
    Empty,            // nothing but blanks and backslashes
    NotFullPath,      // no "C:\" and no "\\server\share\": MyApp, C:App, \App
    Root,             // C:\, \\server\share, \\server
    InvalidCharacter, // < > : " / | ? * or a control character (the drive's colon aside)
    ReservedName,     // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any extension
    BadNameEnd,       // a name ending with a dot or a blank
    RelativeName,     // "." or ".."
    EmptyName,        // "\\" inside the path
    TooLong,
};

struct FolderTextCheck {
    FolderTextProblem problem = FolderTextProblem::None;
    std::string part; // the character or the name at fault
    friend bool operator==(const FolderTextCheck&, const FolderTextCheck&) = default;
};

// A path holds at most MAX_PATH characters with its terminating NUL.
inline constexpr size_t kLongestPath = 259;
// Every folder leaves room for a backslash and an 8.3 name below it, as Windows itself
// asks of a folder it creates.
inline constexpr size_t kShortestRoomBelow = 12;

// The longest installation folder whose files still fit: a backslash and the longest name
// setup writes into the folder itself (at least an 8.3 name) must follow it.
size_t LongestInstallFolder(size_t longestNameInside);

// The text as the windows and /DIR= hand it over: blanks around it and final backslashes are
// not part of the folder.
FolderTextCheck CheckFolderText(std::string_view text, size_t longestNameInside);

// The notice for a refused text, naming the problem and the folder; at the silent levels its
// return line. None when the text is accepted.
std::optional<Report> FolderTextRefusal(std::string_view text, size_t longestNameInside);

} // namespace qvl
