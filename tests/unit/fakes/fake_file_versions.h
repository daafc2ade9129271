#pragma once
// File versions for host tests: a path (compared ignoring case) maps to the
// two version words; any other path has no version resource.

#include "setup/platform/file_version.h"

#include <map>
#include <string>

namespace qvl::fakes {

class FakeFileVersions : public FileVersionReader {
  public:
    // "1.2.3.4" style; each part 0..65535.
    void Set(const std::string& path, uint16_t major, uint16_t minor, uint16_t revision,
             uint16_t build) {
        versions_[Key(path)] = {winerr::kSuccess, (uint32_t{major} << 16) | minor,
                                (uint32_t{revision} << 16) | build};
    }
    void Remove(const std::string& path) { versions_.erase(Key(path)); }

    FileVersionResult ReadFileVersion(const std::string& path) override {
        auto it = versions_.find(Key(path));
        if (it == versions_.end()) return {winerr::kResourceTypeNotFound};
        return it->second;
    }

  private:
    static std::string Key(std::string path) {
        for (char& c : path)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return path;
    }
    std::map<std::string, FileVersionResult> versions_;
};

} // namespace qvl::fakes
