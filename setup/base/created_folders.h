#pragma once
// The folders the install made, kept sorted ignoring case so that a folder
// always stands before the folders inside it: whoever removes them walks the
// list from the end and meets inner folders first.

#include <string>
#include <vector>

namespace qvl {

class CreatedFolderList {
  public:
    void Insert(const std::string& folder);
    void Clear() { folders_.clear(); }
    const std::vector<std::string>& Entries() const { return folders_; }
    size_t Count() const { return folders_.size(); }

  private:
    std::vector<std::string> folders_;
};

} // namespace qvl
