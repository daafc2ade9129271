#pragma once
// The source folder overlaid by a packed package: a path under the source folder names
// what the package holds there, and whatever the folder itself holds on disk besides.

#include "setup/platform/file_system.h"
#include "setup/platform/package_source.h"

#include <optional>
#include <string>

namespace qvl {

class PackageOverlay {
  public:
    // sourceFolder: without trailing backslash.
    PackageOverlay(std::string sourceFolder, PackageSource& package)
        : sourceFolder_(std::move(sourceFolder)), package_(package) {}

    const std::string& SourceFolder() const { return sourceFolder_; }
    PackageSource& Package() { return package_; }
    // The disk side, once every file the package placed is closed: what goes to the disk
    // finds those files as a copy from a folder would have left them.
    template <typename Disk> Disk& Settled(Disk& disk) {
        package_.Settle();
        return disk;
    }

    // The part of path below the source folder; none for a path outside it, for the
    // source folder itself and for a path with wildcards.
    std::optional<std::string> Relative(const std::string& path) const;
    // The packed file or folder at path; none when path is not the package's.
    std::optional<PackagedFile> Find(const std::string& path) const;

  private:
    std::string sourceFolder_;
    PackageSource& package_;
};

// * and ? as the system's folder listing reads them, without regard to case; "*.*"
// matches every name.
bool FindPatternMatches(std::string_view pattern, std::string_view name);

} // namespace qvl
