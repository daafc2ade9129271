/*
 * Builds the folder chooser's lines from a path. ListFolders takes the drive root from DriveRootOf
 * and walks the path's names down while each one is an existing folder. It lists the root and
 * those levels as open lines, then appends the deepest level's subfolders from Subfolders one
 * level further in. JoinFolder joins every piece so a root keeps a single backslash.
 */
#include "setup/ui/folder_list.h"

#include <algorithm>
#include <cctype>

#include "setup/base/text.h"

namespace qvl {

namespace {

bool IsFolder(const std::string& path, FileSystem& files) {
    const AttributesResult a = files.GetAttributes(path);
    return a.error == winerr::kSuccess && (a.attributes & fileattr::kDirectory) != 0;
}

} // namespace

std::string JoinFolder(const std::string& folder, const std::string& name) {
    // folder must not be empty: back() on an empty string is undefined.
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::vector<std::string> Subfolders(const std::string& folder, FileSystem& files) {
    std::vector<std::string> names;
    files.FindFiles(JoinFolder(folder, "*"), [&](const FindEntry& e) {
        // The "." and ".." entries are skipped; returning true keeps the enumeration going.
        if (e.IsFolder() && e.name != "." && e.name != "..") names.push_back(e.name);
        return true;
    });
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Upper-cased copies are compared, so "apps" sorts before "Bin".
        return text::Upper(a) < text::Upper(b);
    });
    return names;
}

std::string DriveRootOf(const std::string& path) {
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
        return {};
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) +
           ":\\";
}

bool DriveReadable(const std::string& root, FileSystem& files) {
    // Returning false stops after the first entry, since only the error matters; a root with no
    // entries reports file-not-found and still counts as readable.
    const WinError error =
        files.FindFiles(JoinFolder(root, "*"), [](const FindEntry&) { return false; });
    return error == winerr::kSuccess || error == winerr::kFileNotFound;
}

FolderListing ListFolders(const std::string& path, FileSystem& files) {
    FolderListing listing;
    const std::string root = DriveRootOf(path);
    if (root.empty()) return listing;

    // The levels below the root, as far as they exist.
    std::vector<std::string> levels;
    // Skips "C:\": "C:\Program Files\Acme" leaves "Program Files\Acme", and "C:" alone leaves
    // nothing.
    std::string rest = path.substr(std::min<size_t>(3, path.size()));
    std::string current = root;
    while (!rest.empty()) {
        const size_t slash = rest.find('\\');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        // Doubled or trailing backslashes give empty names, which are skipped.
        if (name.empty()) continue;
        const std::string next = JoinFolder(current, name);
        // The walk stops at the first missing level: for "C:\Apps\New" with no New, C:\Apps
        // becomes the chosen folder.
        if (!IsFolder(next, files)) break;
        levels.push_back(name);
        current = next;
    }

    std::string walked = root;
    listing.lines.push_back({root, root, 0, true});
    for (const std::string& name : levels) {
        walked = JoinFolder(walked, name);
        // Depth equals the line's index: the root is 0, the first level 1.
        listing.lines.push_back({name, walked, static_cast<int>(listing.lines.size()), true});
    }
    // The chosen line is the last open one; its subfolders get a depth one past it.
    listing.chosen = static_cast<int>(listing.lines.size()) - 1;
    const int depth = static_cast<int>(listing.lines.size());
    for (const std::string& name : Subfolders(current, files))
        listing.lines.push_back({name, JoinFolder(current, name), depth, false});
    return listing;
}

} // namespace qvl
