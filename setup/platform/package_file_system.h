#pragma once
// The file system with the source folder overlaid by a packed package: listings, existence,
// attributes, reads and copies of the package's files answer from its index and its stored
// bytes; everything else, and every path outside the package, goes to the disk. The paths
// stay those of a package folder, so that whatever logs them reads the same.

#include "setup/platform/file_system.h"
#include "setup/platform/package_overlay.h"

namespace qvl {

class PackageFileSystem final : public FileSystem {
  public:
    PackageFileSystem(FileSystem& disk, PackageOverlay& overlay) : disk_(disk), overlay_(overlay) {}

    AttributesResult GetAttributes(const std::string& path) override;
    WinError SetAttributes(const std::string& path, uint32_t attributes) override {
        return Disk().SetAttributes(path, attributes);
    }
    WinError CreateFolder(const std::string& path) override { return disk_.CreateFolder(path); }
    WinError RemoveFolder(const std::string& path) override { return Disk().RemoveFolder(path); }
    WinError Copy(const std::string& source, const std::string& target, bool failIfExists) override;
    WinError CopyBytes(const std::string& source, const std::string& target) override;
    void Settle() override { overlay_.Package().Settle(); }
    WinError Delete(const std::string& path) override { return Disk().Delete(path); }
    WinError FlushToDisk(const std::string& path) override { return Disk().FlushToDisk(path); }
    // Writes a packed file into the source folder the first time the system must open it.
    std::string AsFile(const std::string& path) override;
    TextFileResult ReadText(const std::string& path) override;
    WinError WriteText(const std::string& path, const std::string& text) override {
        return Disk().WriteText(path, text);
    }
    WinError FindFiles(const std::string& pattern, const FindVisitor& visit) override;
    TempPathResult GetTempPathText(uint32_t bufferLength) override {
        return disk_.GetTempPathText(bufferLength);
    }
    std::string GetCurrentFolder() override { return disk_.GetCurrentFolder(); }
    WinError SetCurrentFolder(const std::string& path) override {
        return disk_.SetCurrentFolder(path);
    }

  private:
    // The disk, once the files copied out of the package are closed: for what opens, changes
    // or removes a file. Looking at names and attributes, and making folders, work beside a
    // file still open, and go to disk_ straight.
    FileSystem& Disk() { return overlay_.Settled(disk_); }
    // The packed file (not folder) at path, by its path relative to the package.
    std::optional<std::string> PackedFileAt(const std::string& path) const;
    void MakeFoldersFor(const std::string& relative);
    // The disk's error for a path the package does not hold: in a folder of the package, a
    // missing file is a missing file, not a missing path.
    WinError AsInPackageFolder(const std::string& path, WinError diskError) const;

    FileSystem& disk_;
    PackageOverlay& overlay_;
};

} // namespace qvl
