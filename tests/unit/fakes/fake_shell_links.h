#pragma once
// Shell links kept in memory: saving one puts a file at its path in the memory file system
// (the step tests for it there) and remembers its fields.

#include "memory_file_system.h"
#include "setup/platform/shell_links.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace qvl::fakes {

class FakeShellLinks : public ShellLinks {
  public:
    explicit FakeShellLinks(MemoryFileSystem& files) : files_(files) {}

    void FailSaving(const std::string& linkPath) { failing_.insert(linkPath); }
    // The next save throws, as the shell's link object may when it runs out of memory.
    void ThrowOnSaving(const char* what) { throwing_ = what; }
    const std::map<std::string, ShellLinkFields>& Saved() const { return saved_; }

    WinError SaveShellLink(const std::string& linkPath, const ShellLinkFields& fields) override {
        if (throwing_) throw std::runtime_error(throwing_);
        if (failing_.count(linkPath)) return winerr::kAccessDenied;
        const size_t slash = linkPath.rfind('\\');
        if (slash == std::string::npos || !files_.IsFolder(linkPath.substr(0, slash)))
            return winerr::kPathNotFound;
        files_.AddFile(linkPath, "shell link");
        saved_[linkPath] = fields;
        return winerr::kSuccess;
    }

    LoadedShellLink LoadShellLink(const std::string& linkPath) override {
        auto found = saved_.find(linkPath);
        if (found == saved_.end()) return {winerr::kFileNotFound, {}};
        return {winerr::kSuccess, found->second};
    }

  private:
    MemoryFileSystem& files_;
    std::map<std::string, ShellLinkFields> saved_;
    std::set<std::string> failing_;
    const char* throwing_ = nullptr;
};

} // namespace qvl::fakes
