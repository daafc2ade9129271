#pragma once
// Reading, sizing and versioning the source folder's files when a packed package overlays
// it: the package's files answer from the package, every other path from the disk.

#include "setup/platform/file_reader.h"
#include "setup/platform/file_sizes.h"
#include "setup/platform/file_version.h"
#include "setup/platform/package_overlay.h"

namespace qvl {

class PackageFileReader final : public FileReader {
  public:
    PackageFileReader(FileReader& disk, PackageOverlay& overlay) : disk_(disk), overlay_(overlay) {}
    // A packed file is read whole, its SHA-256 checked, and then handed out in pieces.
    OpenedFile OpenForReading(const std::string& path) override;

  private:
    FileReader& disk_;
    PackageOverlay& overlay_;
};

class PackageFileVersions final : public FileVersionReader {
  public:
    PackageFileVersions(FileVersionReader& disk, PackageOverlay& overlay)
        : disk_(disk), overlay_(overlay) {}
    FileVersionResult ReadFileVersion(const std::string& path) override;

  private:
    FileVersionReader& disk_;
    PackageOverlay& overlay_;
};

class PackageFileSizes final : public FileSizes {
  public:
    PackageFileSizes(FileSizes& disk, PackageOverlay& overlay) : disk_(disk), overlay_(overlay) {}
    std::optional<uint64_t> SizeOf(const std::string& path) override;

  private:
    FileSizes& disk_;
    PackageOverlay& overlay_;
};

} // namespace qvl
