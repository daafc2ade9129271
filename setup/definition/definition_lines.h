#pragma once
// DefinitionLines: the definition file in memory, lines numbered from 1, stored
// exactly as read (no trimming, no case change). Shared by the reader, the decipher step,
// the settings and item readers and the folder-token replacement.

#include <cassert>
#include <string>
#include <utility>
#include <vector>

namespace qvl {

class DefinitionLines {
  public:
    static constexpr int kMaxLines = 8000; // room for line numbers 0 to 8000

    DefinitionLines() = default;
    explicit DefinitionLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    int LineCount() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    // 1-based, 1 .. LineCount().
    const std::string& operator[](int lineNumber) const {
        assert(lineNumber >= 1 && lineNumber <= LineCount());
        return lines_[static_cast<std::size_t>(lineNumber - 1)];
    }
    std::string& operator[](int lineNumber) {
        assert(lineNumber >= 1 && lineNumber <= LineCount());
        return lines_[static_cast<std::size_t>(lineNumber - 1)];
    }

    void Append(std::string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    const std::vector<std::string>& All() const { return lines_; }

    friend bool operator==(const DefinitionLines&, const DefinitionLines&) = default;

  private:
    std::vector<std::string> lines_;
};

} // namespace qvl
