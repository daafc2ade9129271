#include "setup/steps/registry_statements_using_file.h"

#include "setup/base/text.h"

#include <array>

namespace qvl {

namespace {

// Collects one line at a time from the pieces of a file.
class LineCollector {
  public:
    explicit LineCollector(int wanted) : wanted_(wanted < 1 ? 1 : wanted) {}

    // False once the wanted line is complete.
    bool Take(char c) {
        if (afterCr_ && c == '\n') { // the second half of CR LF
            afterCr_ = false;
            return true;
        }
        afterCr_ = c == '\r';
        if (c == '\r' || c == '\n') return EndLine();
        if (!lineOpen_) StartLine();
        if (current_.size() < kMaxUsingFileLine)
            current_ += c;
        else
            tooLong_ = true;
        return true;
    }

    // The last line read; none when it was too long.
    std::optional<std::string> Result() const {
        if (lineOpen_ && tooLong_) return std::nullopt;
        if (!lineOpen_ && lastTooLong_) return std::nullopt;
        return std::string(text::Trim(lineOpen_ ? current_ : last_));
    }

  private:
    void StartLine() {
        lineOpen_ = true;
        current_.clear();
        tooLong_ = false;
    }
    bool EndLine() {
        if (!lineOpen_) StartLine(); // an empty line
        last_.swap(current_);
        lastTooLong_ = tooLong_;
        lineOpen_ = false;
        return ++linesRead_ < wanted_;
    }

    int wanted_;
    int linesRead_ = 0;
    bool afterCr_ = false;
    bool lineOpen_ = false;
    bool tooLong_ = false, lastTooLong_ = false;
    std::string current_, last_;
};

} // namespace

std::optional<std::string> ReadUsingFileLine(FileReader& files, const std::string& path,
                                             int lineNumber) {
    OpenedFile opened = files.OpenForReading(path);
    if (opened.error != winerr::kSuccess || !opened.file) return std::nullopt;
    LineCollector lines(lineNumber);
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const FileReadResult read = opened.file->Read(buffer);
        if (read.error != winerr::kSuccess) return std::nullopt;
        if (read.count == 0) break;
        for (size_t i = 0; i < read.count; ++i)
            if (!lines.Take(buffer[i])) return lines.Result();
    }
    return lines.Result();
}

} // namespace qvl
