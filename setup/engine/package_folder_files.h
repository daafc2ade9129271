#pragma once
// The package folder seen through the platform's file system and reader.

#include "setup/engine/package_seal.h"
#include "setup/platform/file_system.h"

namespace qvl {

class FileSystemPackageFolder final : public PackageFolder {
  public:
    // root: the package folder, without a final backslash.
    FileSystemPackageFolder(FileSystem& files, FileReader& reader, std::string root)
        : files_(files), reader_(reader), root_(std::move(root)) {}

    std::optional<std::vector<Entry>> List(const std::string& folder) override;
    OpenedFile Open(const std::string& path) override;

  private:
    std::string PathOf(const std::string& relative) const {
        return relative.empty() ? root_ : root_ + "\\" + relative;
    }

    FileSystem& files_;
    FileReader& reader_;
    std::string root_;
};

} // namespace qvl
