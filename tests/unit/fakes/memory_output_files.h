#pragma once
// Output files for host tests, kept in any FileSystem (usually the in-memory
// one, maybe wrapped to inject faults): every write reads the file and writes
// it back longer. Counts the writes so tests can see the buffering.

#include "setup/platform/file_system.h"
#include "setup/platform/output_file.h"

#include <memory>
#include <string>

namespace qvl::fakes {

class MemoryOutputFiles : public OutputFiles {
  public:
    explicit MemoryOutputFiles(FileSystem& files) : files_(files) {}

    int Writes() const { return writes_; }
    int OpenFiles() const { return open_; }

    OpenOutputResult OpenOutput(const std::string& path, OutputMode mode) override {
        std::string start;
        if (mode == OutputMode::Append) {
            TextFileResult existing = files_.ReadText(path);
            if (existing.error == winerr::kSuccess) start = existing.text;
        }
        if (WinError error = files_.WriteText(path, start)) return {error, nullptr};
        ++open_;
        return {winerr::kSuccess, std::make_unique<File>(*this, path)};
    }

  private:
    class File : public OutputFile {
      public:
        File(MemoryOutputFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
        ~File() override { Close(); }
        WinError Write(std::string_view bytes) override {
            if (closed_) return winerr::kInvalidHandle;
            ++owner_.writes_;
            TextFileResult current = owner_.files_.ReadText(path_);
            if (current.error) return current.error;
            return owner_.files_.WriteText(path_, current.text + std::string(bytes));
        }
        WinError Close() override {
            if (!closed_) --owner_.open_;
            closed_ = true;
            return winerr::kSuccess;
        }

      private:
        MemoryOutputFiles& owner_;
        std::string path_;
        bool closed_ = false;
    };

    FileSystem& files_;
    int writes_ = 0;
    int open_ = 0;
};

} // namespace qvl::fakes
