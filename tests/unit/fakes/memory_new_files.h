#pragma once
// Files created and written in one go into a MemoryFileSystem, with the date each was
// stamped with: the target side of a copy out of a packed package in host tests.

#include "memory_file_system.h"
#include "setup/platform/new_files.h"

#include <map>

namespace qvl::fakes {

class MemoryNewFiles : public NewFiles {
  public:
    explicit MemoryNewFiles(FileSystem& files) : files_(files) {}

    NewFileResult Create(const std::string& path, uint32_t attributes, bool failIfExists) override {
        if (failIfExists && files_.GetAttributes(path).error == winerr::kSuccess)
            return {winerr::kFileExists, nullptr};
        if (WinError error = files_.WriteText(path, {})) return {error, nullptr};
        return {winerr::kSuccess, std::make_unique<File>(*this, path, attributes)};
    }

    // Finished files stay "open" until Settle, as on the closer's thread of the real one.
    void Settle() override { unsettled_ = 0; }
    int Unsettled() const { return unsettled_; }

    // The date the file was stamped with; none for a file written without one.
    std::optional<uint64_t> LastWriteOf(const std::string& path) const {
        auto found = lastWrites_.find(path);
        if (found == lastWrites_.end()) return std::nullopt;
        return found->second;
    }

  private:
    class File : public NewFile {
      public:
        File(MemoryNewFiles& owner, std::string path, uint32_t attributes)
            : owner_(owner), path_(std::move(path)), attributes_(attributes) {}
        ~File() override {
            if (finished_) return;
            owner_.files_.SetAttributes(path_, fileattr::kNormal);
            owner_.files_.Delete(path_);
        }
        WinError Write(const uint8_t* data, size_t size) override {
            bytes_.append(reinterpret_cast<const char*>(data), size);
            return owner_.files_.WriteText(path_, bytes_);
        }
        WinError Finish(uint64_t lastWrite) override {
            finished_ = true;
            ++owner_.unsettled_;
            if (lastWrite != 0) owner_.lastWrites_[path_] = lastWrite;
            return owner_.files_.SetAttributes(path_, attributes_);
        }

      private:
        MemoryNewFiles& owner_;
        std::string path_;
        uint32_t attributes_;
        std::string bytes_;
        bool finished_ = false;
    };

    FileSystem& files_;
    std::map<std::string, uint64_t> lastWrites_;
    int unsettled_ = 0;
};

} // namespace qvl::fakes
