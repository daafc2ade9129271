#pragma once
// Shell folders from a table for host tests: special folder number -> path;
// a number not in the table has no path. Every question is counted.

#include "setup/platform/shell_folders.h"

#include <map>
#include <string>
#include <vector>

namespace qvl::fakes {

class FakeShellFolders : public ShellFolders {
  public:
    FakeShellFolders() = default;
    explicit FakeShellFolders(std::map<int32_t, std::string> special)
        : special_(std::move(special)) {}

    void Set(int32_t number, std::string path) { special_[number] = std::move(path); }
    void Remove(int32_t number) { special_.erase(number); }
    std::string windowsFolder, systemFolder, systemWow64Folder;

    // The special folder numbers asked for, in order.
    const std::vector<int32_t>& Asked() const { return asked_; }

    std::string GetSpecialFolderPath(int32_t number, WindowHandle) override {
        asked_.push_back(number);
        auto found = special_.find(number);
        return found == special_.end() ? std::string() : found->second;
    }
    std::string GetWindowsFolderPath() override { return windowsFolder; }
    std::string GetSystemFolderPath() override { return systemFolder; }
    std::string GetSystemWow64FolderPath() override { return systemWow64Folder; }

  private:
    std::map<int32_t, std::string> special_;
    std::vector<int32_t> asked_;
};

} // namespace qvl::fakes
