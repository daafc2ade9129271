/*
 * Opens a file for sequential reading and hands it out as a ReadableFile that owns the handle and
 * fills a caller's buffer piece by piece.
 */
#include "setup/platform/win32/win32_file_reader.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

#include <climits>

namespace qvl::win32 {

namespace {

class Win32ReadableFile final : public ReadableFile {
  public:
    explicit Win32ReadableFile(HANDLE handle) : file_(handle) {}

    FileReadResult Read(std::span<char> buffer) override {
        DWORD read = 0;
        // ReadFile takes a 32-bit count, so one call reads at most UINT_MAX bytes of a larger
        // buffer; the result gives the count actually read.
        const DWORD wanted =
            static_cast<DWORD>(buffer.size() > UINT_MAX ? UINT_MAX : buffer.size());
        if (!ReadFile(file_.Get(), buffer.data(), wanted, &read, nullptr))
            return {LastErrorOr(ERROR_READ_FAULT), 0};
        return {winerr::kSuccess, read};
    }

  private:
    FileHandle file_;
};

} // namespace

OpenedFile Win32FileReader::OpenForReading(const std::string& path) {
    // Sharing read and write lets the file be read while others hold it open for writing.
    HANDLE handle =
        CreateFileA(ViewedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastErrorOr(ERROR_FILE_NOT_FOUND), nullptr};
    return {winerr::kSuccess, std::make_unique<Win32ReadableFile>(handle)};
}

} // namespace qvl::win32
