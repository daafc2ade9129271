#include "setup/platform/win32/win32_engine_services.h"
#include "setup/platform/win32/win32_handle.h"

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
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_->Get(), bytes.data(), chunk, &written, nullptr))
                return LastErrorOr(ERROR_WRITE_FAULT);
            if (written == 0) return ERROR_WRITE_FAULT;
            bytes.remove_prefix(written);
        }
        return ERROR_SUCCESS;
    }
    WinError Close() override {
        handle_.reset();
        return ERROR_SUCCESS;
    }

  private:
    std::optional<FileHandle> handle_;
};

} // namespace

OpenOutputResult Win32OutputFiles::OpenOutput(const std::string& path, OutputMode mode) {
    DWORD disposition = mode == OutputMode::Create ? CREATE_ALWAYS : OPEN_ALWAYS;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastErrorOr(ERROR_OPEN_FAILED), nullptr};
    auto file = std::make_unique<Win32OutputFile>(handle);
    if (mode == OutputMode::Append &&
        SetFilePointer(handle, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return {LastErrorOr(ERROR_SEEK), nullptr};
    return {ERROR_SUCCESS, std::move(file)};
}

} // namespace qvl::win32
