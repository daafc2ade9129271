// Which package files a definition installs, as the copy engine finds them.

#include "setup/base/text.h"
#include "setup/definition/item_line.h"
#include "setup/definition/sections.h"
#include "setup/engine/copy_wildcard.h"
#include "setup/engine/package_seal.h"

#include <algorithm>

namespace qvl {

namespace {

// An empty folder means the package folder itself: Join("", "a.txt") is "a.txt", and Join("Bin",
// "a.txt") is "Bin\a.txt".
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "\\" + name;
}

bool IsOutsideThePackage(std::string_view source) {
    // A source is outside the package if it has a colon anywhere, as in a drive path, or starts
    // with a double backslash, as in a network path.
    return source.find(':') != std::string_view::npos || source.starts_with("\\\\");
}

// Files a run of setup may leave in the package folder: never the product's.
bool IsSetupsOwnFile(const std::string& name) {
    const std::string upper = text::Upper(name);
    // Compared upper-cased, so "install log-1.txt" matches as well.
    return upper == text::Upper(kSealFileName) ||
           (upper.starts_with("INSTALL LOG-") && upper.ends_with(".TXT"));
}

// The folder and its subfolders, each listed once, in the copy engine's order.
std::vector<std::string> FoldersOf(PackageFolder& package, const std::string& folder,
                                   bool recursive) {
    std::vector<std::string> folders{folder};
    // The vector doubles as a breadth-first queue, with subfolders appended while it is walked.
    // Without recursive, only the starting folder is returned, and a folder that cannot be listed
    // adds nothing.
    for (size_t next = 0; recursive && next < folders.size(); ++next) {
        const auto entries = package.List(folders[next]);
        if (!entries) continue;
        for (const PackageFolder::Entry& entry : *entries)
            if (entry.folder && entry.name != "." && entry.name != "..")
                folders.push_back(Join(folders[next], entry.name));
    }
    return folders;
}

void AddSource(std::string source, PackageFolder& package, std::vector<std::string>& paths) {
    // Leading backslashes are dropped, so \Bin\*.dll is read relative to the package folder.
    while (source.starts_with("\\"))
        source.erase(0, 1);
    const size_t slash = source.rfind('\\');
    const std::string folder = slash == std::string::npos ? "" : source.substr(0, slash);
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    const size_t marker = text::Upper(name).find("<RECURSIVE>");
    // The marker is found ignoring case: "*.dll<RECURSIVE>" gives marker 5, name "*.dll" and
    // recursive true. A marker at position 0 is not taken.
    const bool recursive = marker != std::string::npos && marker > 0;
    if (recursive) name.resize(marker);
    // A name without * or ? is listed as it stands, without checking that it exists, and any
    // recursive marker then has no effect.
    if (name.find_first_of("*?") == std::string::npos) {
        paths.push_back(Join(folder, name));
        return;
    }
    for (const std::string& each : FoldersOf(package, folder, recursive)) {
        const auto entries = package.List(each);
        if (!entries) continue;
        // Only files matching the pattern are taken; in the package folder itself, the seal and
        // setup's log files are left out.
        for (const PackageFolder::Entry& entry : *entries)
            if (!entry.folder && WildcardPatternTakes(name, entry.name) &&
                !(each.empty() && IsSetupsOwnFile(entry.name)))
                paths.push_back(Join(each, entry.name));
    }
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return text::CompareIgnoringCase(a, b) < 0;
}

} // namespace

std::vector<std::string> SealedPaths(const DefinitionLines& lines, PackageFolder& package) {
    // The definition file is always sealed, whatever the install lines say.
    std::vector<std::string> paths{kDefinitionFileName};
    const SectionsResult sections = LocateSections(lines);
    ForEachItemLine(
        lines, sections.ranges, Block::Install,
        [&](const ItemLine& line) {
            const size_t to = line.Find("<TO>");
            // An install line without <TO> contributes no source.
            if (to == text::npos) return true;
            const std::string source(text::Trim(line.Between(0, to)));
            if (!source.empty() && !IsOutsideThePackage(source)) AddSource(source, package, paths);
            return true;
        },
        false);
    // Sorting and then removing doubles ignoring case leaves one entry for "Bin\A.dll" and
    // "BIN\a.dll".
    std::sort(paths.begin(), paths.end(), LessIgnoringCase);
    paths.erase(std::unique(paths.begin(), paths.end(),
                            [](const std::string& a, const std::string& b) {
                                return text::CompareIgnoringCase(a, b) == 0;
                            }),
                paths.end());
    return paths;
}

} // namespace qvl
