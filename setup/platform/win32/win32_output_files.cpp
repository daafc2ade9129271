/*
 * Opens output files for Win32OutputFiles. Create truncates the file, the other plain modes open
 * or create it, and Append then seeks to its end. Mapped mode instead copies into a file mapping,
 * remaps at double the capacity when full, and on Close unmaps and cuts the file to the bytes
 * written. Each file keeps its handle in an optional FileHandle that Close resets; after that,
 * Write and FlushToDisk return ERROR_INVALID_HANDLE.
 */
#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace qvl::win32 {

namespace {

class Win32OutputFile final : public OutputFile {
  public:
    explicit Win32OutputFile(HANDLE handle) { handle_.emplace(handle); }

    WinError Write(std::string_view bytes) override {
        if (!handle_) return ERROR_INVALID_HANDLE;
        while (!bytes.empty()) {
            // Pieces of at most 1 GiB keep the count within a DWORD.
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_->Get(), bytes.data(), chunk, &written, nullptr))
                return LastErrorOr(ERROR_WRITE_FAULT);
            // A successful write of zero bytes would loop forever, so it counts as a fault.
            if (written == 0) return ERROR_WRITE_FAULT;
            bytes.remove_prefix(written);
        }
        return ERROR_SUCCESS;
    }
    WinError Close() override {
        handle_.reset();
        return ERROR_SUCCESS;
    }
    WinError FlushToDisk() override {
        if (!handle_) return ERROR_INVALID_HANDLE;
        return FlushFileBuffers(handle_->Get()) ? ERROR_SUCCESS : LastErrorOr(ERROR_WRITE_FAULT);
    }

  private:
    std::optional<FileHandle> handle_;
};

// Writes into a mapped view that doubles when full; Close cuts the file to
// what was written.
class MappedOutputFile final : public OutputFile {
  public:
    explicit MappedOutputFile(HANDLE handle) { handle_.emplace(handle); }
    // Closing in the destructor means a file never closed is still unmapped and cut to its used
    // length.
    ~MappedOutputFile() override { Close(); }

    // Drops the old mapping first. A mapping larger than the file grows the file to capacity
    // bytes, which Close later cuts back. On failure, capacity_ keeps its old value.
    WinError Map(size_t capacity) {
        Unmap();
        const uint64_t size = capacity;
        mapping_ =
            CreateFileMappingA(handle_->Get(), nullptr, PAGE_READWRITE,
                               static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), nullptr);
        if (!mapping_) return LastErrorOr(ERROR_NOT_ENOUGH_MEMORY);
        view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, capacity));
        if (!view_) return LastErrorOr(ERROR_NOT_ENOUGH_MEMORY);
        capacity_ = capacity;
        return ERROR_SUCCESS;
    }
    WinError Write(std::string_view bytes) override {
        if (!handle_) return ERROR_INVALID_HANDLE;
        if (used_ + bytes.size() > capacity_) {
            size_t capacity = capacity_;
            // Doubles until the write fits. With capacity 256 KiB, 200 KiB used and a 400 KiB
            // write, 600 exceeds 256 and then 512, so the capacity becomes 1024 KiB.
            while (used_ + bytes.size() > capacity)
                capacity *= 2;
            if (WinError error = Map(capacity)) return error;
        }
        // Bytes written earlier are still there, because the new view maps the same file from
        // offset 0.
        std::copy(bytes.begin(), bytes.end(), view_ + used_);
        used_ += bytes.size();
        return ERROR_SUCCESS;
    }
    WinError FlushToDisk() override {
        if (!handle_) return ERROR_INVALID_HANDLE;
        // The view's dirty pages are flushed first, then the file's buffers.
        if (used_ && !FlushViewOfFile(view_, used_)) return LastErrorOr(ERROR_WRITE_FAULT);
        return FlushFileBuffers(handle_->Get()) ? ERROR_SUCCESS : LastErrorOr(ERROR_WRITE_FAULT);
    }
    WinError Close() override {
        if (!handle_) return ERROR_SUCCESS;
        // Unmaps first because SetEndOfFile cannot shrink a file while a mapping of it is open.
        Unmap();
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(used_);
        WinError error = ERROR_SUCCESS;
        if (!SetFilePointerEx(handle_->Get(), end, nullptr, FILE_BEGIN) ||
            !SetEndOfFile(handle_->Get()))
            error = LastErrorOr(ERROR_WRITE_FAULT);
        // The handle is reset even on error, so a second Close returns success and does nothing.
        handle_.reset();
        return error;
    }

  private:
    void Unmap() {
        if (view_) UnmapViewOfFile(view_);
        if (mapping_) CloseHandle(mapping_);
        view_ = nullptr;
        mapping_ = nullptr;
    }

    std::optional<FileHandle> handle_;
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

// The first mapping size, 256 KiB, which is also the file's size on disk until Close.
constexpr size_t kFirstMappedSize = 256 * 1024;

OpenOutputResult OpenMapped(const std::string& path) {
    HANDLE handle =
        CreateFileA(ViewedPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastErrorOr(ERROR_OPEN_FAILED), nullptr};
    auto file = std::make_unique<MappedOutputFile>(handle);
    // If mapping fails, the destroyed file object's Close cuts the new file back to zero bytes.
    if (WinError error = file->Map(kFirstMappedSize)) return {error, nullptr};
    return {ERROR_SUCCESS, std::move(file)};
}

} // namespace

OpenOutputResult Win32OutputFiles::OpenOutput(const std::string& path, OutputMode mode) {
    if (mode == OutputMode::Mapped) return OpenMapped(path);
    DWORD disposition = mode == OutputMode::Create ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE handle = CreateFileA(ViewedPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastErrorOr(ERROR_OPEN_FAILED), nullptr};
    auto file = std::make_unique<Win32OutputFile>(handle);
    // INVALID_SET_FILE_POINTER can also be a valid low position, so the last error decides.
    if (mode == OutputMode::Append &&
        SetFilePointer(handle, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return {LastErrorOr(ERROR_SEEK), nullptr};
    return {ERROR_SUCCESS, std::move(file)};
}

} // namespace qvl::win32
