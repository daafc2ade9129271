/*
 * Checks a typed install folder before it is accepted. CheckFolderText normalises the text with
 * ChosenProgramPath, then checks in order for emptiness, forbidden characters, the start (a
 * drive's "C:\" or a share's "\\server\share\"), each backslash-separated name, and finally the
 * length against LongestInstallFolder. The first problem found is returned with the offending
 * part. FolderTextRefusal words it as "Error: The folder <text> ..." for the notice and as a
 * shorter line for silent runs.
 */
#include "setup/ui/folder_text_check.h"

#include "setup/base/text.h"
#include "setup/ui/install_folder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qvl {

namespace {

using Problem = FolderTextProblem;

FolderTextCheck Found(Problem problem, std::string_view part = {}) {
    // The part is copied into the result, so it outlives the view into the checked string.
    return {problem, std::string(part)};
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsControl(char c) {
    // The cast keeps bytes 128 and up from counting as control characters.
    return static_cast<unsigned char>(c) < 32;
}

// The colon is allowed only as a drive's, right after its letter.
std::optional<char> InvalidCharacter(std::string_view folder) {
    // The backslash is not listed: it separates the names.
    constexpr std::string_view kNeverInAName = "<>\"/|?*";
    for (size_t i = 0; i < folder.size(); ++i) {
        const char c = folder[i];
        // Index 1 is the colon of "C:"; a colon anywhere else, as in "C:\a:b", is refused.
        if (IsControl(c) || kNeverInAName.find(c) != std::string_view::npos || (c == ':' && i != 1))
            return c;
    }
    return std::nullopt;
}

std::vector<std::string_view> Names(std::string_view path) {
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        // Without another backslash, end is npos and substr takes the rest.
        const size_t end = path.find('\\', start);
        // Each separator yields a name, so "a\\b" gives an empty middle name and a trailing
        // backslash an empty last one.
        names.push_back(path.substr(start, end - start));
        if (end == std::string_view::npos) return names;
        start = end + 1;
    }
}

// Windows opens the device, not a file, for these names whatever follows the first dot,
// and with blanks before that dot.
bool IsDeviceName(std::string_view name) {
    // With no dot, find gives npos and the stem is the whole name.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    const std::string upper = text::Upper(stem);
    constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end()) return true;
    // COM1 to COM9 and LPT1 to LPT9 match; "COM0" and "COM10" do not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

FolderTextCheck CheckName(std::string_view name) {
    if (name.empty()) return Found(Problem::EmptyName);
    if (name == "." || name == "..") return Found(Problem::RelativeName, name);
    // Tested after "." and "..", so those get RelativeName rather than BadNameEnd.
    if (name.back() == '.' || name.back() == ' ') return Found(Problem::BadNameEnd, name);
    if (IsDeviceName(name)) return Found(Problem::ReservedName, name);
    return {};
}

FolderTextCheck CheckNames(std::string_view path) {
    for (std::string_view name : Names(path))
        if (FolderTextCheck check = CheckName(name); check.problem != Problem::None) return check;
    return {};
}

// What lies after the drive's "C:\" or the share's "\\": the folder names to check, or
// the problem with the start of the path.
FolderTextCheck CheckStart(std::string_view folder) {
    if (folder.starts_with("\\\\")) {
        const std::string_view below = folder.substr(2);
        if (FolderTextCheck check = CheckNames(below); check.problem != Problem::None) return check;
        // The server and the share name no folder yet.
        return Names(below).size() < 3 ? Found(Problem::Root) : FolderTextCheck{};
    }
    if (folder.size() >= 2 && IsLetter(folder[0]) && folder[1] == ':') {
        // "C:" alone names the drive itself.
        if (folder.size() == 2) return Found(Problem::Root);
        // C:App lies below the drive's current folder, whatever that is at the time.
        if (folder[2] != '\\') return Found(Problem::NotFullPath);
        return CheckNames(folder.substr(3));
    }
    // \App lies below the current drive's root; anything else below the current folder.
    return Found(Problem::NotFullPath);
}

std::string Quoted(std::string_view part) {
    return "\"" + std::string(part) + "\"";
}

// What is wrong, worded to follow "The folder <text> ".
std::string Complaint(const FolderTextCheck& check, size_t length, size_t limit) {
    switch (check.problem) {
    case Problem::NotFullPath:
        return "is not a full path: it must begin with a drive letter and a backslash (C:\\) or "
               "name a network share (\\\\server\\share\\)";
    case Problem::Root:
        return "is the root of a drive or of a network share, not a folder on it";
    case Problem::InvalidCharacter:
        // For InvalidCharacter the part is the single offending character.
        return IsControl(check.part.front())
                   ? "holds a control character, which a folder name cannot carry"
                   : "holds the character " + Quoted(check.part) +
                         ", which a folder name cannot carry";
    case Problem::ReservedName:
        return "holds the name " + Quoted(check.part) + ", which Windows keeps for a device";
    case Problem::BadNameEnd:
        return "holds the name " + Quoted(check.part) +
               ", which ends with a dot or a blank that Windows would drop";
    case Problem::RelativeName:
        return "holds " + Quoted(check.part) + ", which is a step to another folder, not a name";
    case Problem::EmptyName:
        return "holds an empty folder name (two backslashes in a row)";
    case Problem::TooLong:
        // The length is that of the normalised path, while the notice shows the trimmed text.
        return "is " + std::to_string(length) + " characters long; at most " +
               std::to_string(limit) + " leave room for the files installed in it";
    case Problem::None:
    // Empty has its own notice in FolderTextRefusal, and None has nothing to say, so both give an
    // empty complaint.
    case Problem::Empty:
        break;
    }
    return {};
}

} // namespace

size_t LongestInstallFolder(size_t longestNameInside) {
    // Leaves room for a backslash plus the longest name installed inside, but never less than
    // kShortestRoomBelow: a 20-character name, if longer than that minimum, takes 21 from
    // kLongestPath.
    const size_t room = 1 + std::max(longestNameInside, kShortestRoomBelow);
    // When the room reaches kLongestPath, 0 refuses every non-empty folder, and the unsigned
    // subtraction cannot wrap.
    return room < kLongestPath ? kLongestPath - room : 0;
}

FolderTextCheck CheckFolderText(std::string_view text, size_t longestNameInside) {
    const std::string folder = ChosenProgramPath(std::string(text));
    if (folder.empty()) return Found(Problem::Empty);
    // {&*c, 1} views the one character held in the optional; Found copies it before the optional
    // goes away.
    if (const auto c = InvalidCharacter(folder)) return Found(Problem::InvalidCharacter, {&*c, 1});
    if (FolderTextCheck check = CheckStart(folder); check.problem != Problem::None) return check;
    // Length comes last, so a short but malformed path reports its form first.
    if (folder.size() > LongestInstallFolder(longestNameInside)) return Found(Problem::TooLong);
    return {};
}

std::optional<Report> FolderTextRefusal(std::string_view text, size_t longestNameInside) {
    const FolderTextCheck check = CheckFolderText(text, longestNameInside);
    if (check.problem == Problem::None) return std::nullopt;
    // An empty folder gets the plain no-folder notice, with no complaint text.
    if (check.problem == Problem::Empty) return Report::Notice(kNoFolderSelectedText);
    const std::string shown(text::Trim(text));
    const std::string complaint =
        Complaint(check, ChosenProgramPath(shown).size(), LongestInstallFolder(longestNameInside));
    Report report = Report::Notice("Error: The folder " + shown + " " + complaint +
                                   ".  Please choose another folder.");
    // The silent line repeats the complaint without the request to choose another folder.
    report.silentReturnText =
        "The installation folder " + complaint + ". Folder location is: " + shown;
    return report;
}

} // namespace qvl
