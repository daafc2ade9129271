#pragma once
// The packed program setup was started from, mapped read-only, and the one create-and-write
// that copies a file out of it.

#include "packed/byte_source.h"
#include "packed/packed_reader.h"
#include "setup/platform/new_files.h"
#include "setup/platform/win32/file_closer.h"
#include "setup/platform/win32/win32_handle.h"

#include <memory>
#include <optional>
#include <string>

namespace qvl::win32 {

// The whole file as one view: reading a stored file is then a copy out of the system's
// file cache, without a system call per piece.
class MappedProgram final : public packed::ByteSource {
  public:
    // None when the file cannot be opened or mapped. It stays open to readers only for as long
    // as the object lives: the bytes checked are the bytes used.
    static std::unique_ptr<MappedProgram> Open(const std::string& path);

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;
    const std::uint8_t* View() const override {
        return static_cast<const std::uint8_t*>(view_.Get());
    }

  private:
    MappedProgram(FileHandle file, MappedView view, std::uint64_t size)
        : file_(std::move(file)), view_(std::move(view)), size_(size) {}
    FileHandle file_;
    MappedView view_;
    std::uint64_t size_ = 0;
};

// CreateFile as the system's copy calls it (the attributes given, CREATE_NEW for
// failIfExists), WriteFile per piece, SetFileTime; the close on the closer's thread.
class Win32NewFiles final : public NewFiles {
  public:
    NewFileResult Create(const std::string& path, std::uint32_t attributes,
                         bool failIfExists) override;
    void Settle() override { closer_.Settle(); }

  private:
    FileCloser closer_;
};

// The index read from the program, with its paths turned from UTF-8 into the ANSI code
// page in which the installer names files.
std::optional<packed::Index> ReadIndexInAnsiPaths(const packed::ByteSource& program,
                                                  packed::ReadError* error);

} // namespace qvl::win32
