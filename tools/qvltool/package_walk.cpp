/*
 * Lists a package folder recursively as an ordered PackageWalk. Walker reads each folder whole,
 * sorts the entries by name ignoring case, and adds a folder item before recursing into it, so
 * each folder comes before its contents and packed paths gain one backslash per level. Entries
 * that are the same disk item as a skipped path are left out. The first error stops the walk with
 * a message, and WalkPackageFolder then empties the item list so a partial list is never returned.
 */
#include "tools/qvltool/package_walk.h"

#include "setup/base/text.h"

#include <algorithm>

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

class Walker {
  public:
    explicit Walker(const std::vector<fs::path>& skipped) : skipped_(skipped) {}

    // Adds what folder holds, below the packed path prefix; false on the first failure.
    bool Walk(const fs::path& folder, const std::string& prefix) {
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        // Entries are collected before sorting because directory_iterator yields them in no fixed
        // order; sorting is what makes two packs of the same folder identical.
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            entries.push_back(*it);
        if (error) return Fail(folder, "cannot be listed: " + error.message());
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            // Case is ignored, so "b.txt" and "A.txt" come out as A.txt, then b.txt.
            return text::CompareIgnoringCase(Name(a), Name(b)) < 0;
        });
        for (const fs::directory_entry& entry : entries) {
            if (IsSkipped(entry.path())) continue;
            const std::string packedPath = prefix + Name(entry);
            // is_directory follows links, so a link to a folder arrives here and is refused
            // instead of its target being packed.
            if (entry.is_directory(error)) {
                if (entry.is_symlink(error))
                    return Fail(entry.path(), "is a link to a folder; copy the folder instead");
                walk_.items.push_back({entry.path(), packedPath, true});
                // The prefix gains a backslash, so c.txt inside folder a\b gets the packed path
                // "a\b\c.txt".
                if (!Walk(entry.path(), packedPath + "\\")) return false;
            } else if (entry.is_regular_file(error)) {
                walk_.items.push_back({entry.path(), packedPath, false});
            } else {
                // Anything else, such as a dangling link, fails the whole walk.
                return Fail(entry.path(), "is neither a file nor a folder");
            }
        }
        return true;
    }

    // Moves the walk out, leaving the Walker without its items.
    PackageWalk Result() { return std::move(walk_); }

  private:
    static std::string Name(const fs::directory_entry& entry) {
        return Utf8(entry.path().filename());
    }

    bool IsSkipped(const fs::path& path) const {
        std::error_code error;
        return std::any_of(skipped_.begin(), skipped_.end(),
                           [&](const fs::path& skip) { return fs::equivalent(path, skip, error); });
    }

    bool Fail(const fs::path& path, const std::string& why) {
        walk_.error = Utf8(path) + ": " + why;
        return false;
    }

    // Held by reference, so the caller's vector must outlive the Walker, as it does inside
    // WalkPackageFolder.
    const std::vector<fs::path>& skipped_;
    PackageWalk walk_;
};

} // namespace

std::string Utf8(const fs::path& path) {
    // u8string yields char8_t; copying its code units into std::string keeps the bytes unchanged.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

PackageWalk WalkPackageFolder(const fs::path& root, const std::vector<fs::path>& skipped) {
    Walker walker(skipped);
    walker.Walk(root, "");
    PackageWalk walk = walker.Result();
    if (!walk.error.empty()) walk.items.clear();
    return walk;
}

} // namespace qvl::tool
