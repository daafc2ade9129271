/*
 * Maps the packed program read-only, creates the files copied out of it, and turns index paths
 * into the ANSI code page. MappedProgram keeps the file handle and the whole-file view together,
 * so ReadAt is a bounds-checked copy out of the view. Win32NewFiles creates each target and
 * retries once after settling the closer on a sharing violation. The Win32NewFile it returns
 * writes in pieces; Finish sets the last-write time and hands the handle to the closer, while one
 * destroyed before Finish deletes its file.
 */
#include "setup/platform/win32/win32_packed_program.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace qvl::win32 {

std::unique_ptr<MappedProgram> MappedProgram::Open(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    LARGE_INTEGER size{};
    // An empty file fails too, since a file of zero length cannot be mapped.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0) return nullptr;
    // A program larger than the address space cannot be mapped whole (a 32-bit process).
    if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) return nullptr;
    KernelHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return nullptr;
    MappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return nullptr;
    return std::unique_ptr<MappedProgram>(new MappedProgram(
        std::move(file), std::move(view), static_cast<std::uint64_t>(size.QuadPart)));
}

bool MappedProgram::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    // Written so that no sum can overflow. With offset 10, size_ 100 and size 95, the read fails
    // because 100 - 10 < 95.
    if (offset > size_ || size_ - offset < size) return false;
    std::memcpy(buffer, View() + offset, size);
    return true;
}

namespace {

class Win32NewFile final : public NewFile {
  public:
    Win32NewFile(FileHandle file, std::string path, FileCloser& closer)
        : file_(std::move(file)), path_(std::move(path)), closer_(closer) {}
    // A handle still held means Finish never ran. The handle is closed first, then the attributes
    // are reset to normal so that a read-only attribute given at Create cannot stop DeleteFileA.
    ~Win32NewFile() override {
        if (!file_) return;
        file_.Reset();
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path_.c_str());
    }

    WinError Write(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            // Pieces of at most 1 GiB (0x40000000) keep each count within a DWORD.
            const DWORD piece = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
            DWORD written = 0;
            if (!WriteFile(file_.Get(), data, piece, &written, nullptr)) return GetLastError();
            if (written == 0) return ERROR_WRITE_FAULT;
            data += written;
            size -= written;
        }
        return ERROR_SUCCESS;
    }

    WinError Finish(std::uint64_t lastWrite) override {
        if (lastWrite != 0) {
            // lastWrite is a FILETIME count split into its low and high 32 bits; 0 leaves the time
            // the writes gave.
            FILETIME time{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
            if (!SetFileTime(file_.Get(), nullptr, nullptr, &time)) return GetLastError();
        }
        // The handle goes to the closer. The destructor deletes the file only while file_ still
        // holds a handle.
        closer_.Close(std::move(file_));
        return ERROR_SUCCESS;
    }

  private:
    FileHandle file_;
    std::string path_;
    FileCloser& closer_;
};

std::string AnsiFromUtf8(const std::string& text) {
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // When either converted length is zero or less, as for an empty path, the UTF-8 text is
    // returned unchanged.
    if (wideLength <= 0) return text;
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength));
    // A sizing call, then the conversion itself. The explicit input length means no terminator is
    // counted or written.
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

} // namespace

NewFileResult Win32NewFiles::Create(const std::string& path, std::uint32_t attributes,
                                    bool failIfExists) {
    const auto create = [&] {
        return FileHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                      failIfExists ? CREATE_NEW : CREATE_ALWAYS, attributes,
                                      nullptr));
    };
    FileHandle file = create();
    // The same target written a moment ago may still be open, waiting for its close.
    if (!file && GetLastError() == ERROR_SHARING_VIOLATION) {
        closer_.Settle();
        file = create();
    }
    // The error comes from the last create tried.
    if (!file) return {GetLastError(), nullptr};
    return {ERROR_SUCCESS, std::make_unique<Win32NewFile>(std::move(file), path, closer_)};
}

std::optional<packed::Index> ReadIndexInAnsiPaths(const packed::ByteSource& program,
                                                  packed::ReadError* error) {
    std::optional<packed::Index> index = packed::ReadIndex(program, error);
    if (!index) return index;
    // Paths are converted only after the whole index has been read; a failed read returns its
    // empty result untouched.
    for (packed::Entry& entry : index->entries)
        entry.path = AnsiFromUtf8(entry.path);
    return index;
}

} // namespace qvl::win32
