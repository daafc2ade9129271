#pragma once
// The paths of a package as they come in packing order: each one safe to extract, present
// once (ignoring case), and inside a folder that came before it. The writer keeps to this
// and the reader refuses an index that does not.

#include <string>
#include <string_view>
#include <unordered_map>

namespace qvl::packed {

enum class PathRefusal { kNone, kUnsafe, kDuplicate, kNoFolder };

class PathRegistry {
  public:
    PathRefusal Add(std::string_view path, bool isFolder);

  private:
    std::unordered_map<std::string, bool> isFolderByKey_;
};

// A sentence for a message: "is not a safe relative path", ...
std::string_view Describe(PathRefusal refusal);

} // namespace qvl::packed
