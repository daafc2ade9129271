#pragma once
// A package folder on this machine's disk, seen as setup sees it on Windows:
// "\"-separated relative paths, names matched ignoring case.

#include "setup/engine/package_seal.h"

#include <filesystem>

namespace qvl::tool {

class DiskPackageFolder final : public PackageFolder {
  public:
    explicit DiskPackageFolder(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<std::vector<Entry>> List(const std::string& folder) override;
    OpenedFile Open(const std::string& path) override;

  private:
    // The disk path of a relative path, each name found ignoring case.
    std::optional<std::filesystem::path> Resolve(const std::string& relative) const;

    std::filesystem::path root_;
};

} // namespace qvl::tool
