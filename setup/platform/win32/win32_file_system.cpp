/*
 * Implements FileSystem over the ANSI Win32 calls, passing each path through ViewedPath first,
 * except in SetCurrentFolder. Calls that only succeed or fail go through ResultOf, so a failure
 * whose last error is zero still comes back as an error and never reads as success. Handles are
 * held in FileHandle or FindHandle so every early return closes them; FlushToDisk is the exception
 * and closes its own. Reads and writes loop until end of file or until every byte is written.
 */
#include "setup/platform/win32/win32_file_system.h"

#include "setup/platform/win32/win32_handle.h"
#include "setup/platform/win32/win32_wow64_view.h"

#include <vector>

namespace qvl::win32 {

namespace {

// FALSE becomes the last error, with ERROR_GEN_FAILURE standing in when the last error is zero.
WinError ResultOf(BOOL ok) {
    return ok ? winerr::kSuccess : LastErrorOr(ERROR_GEN_FAILURE);
}

// Creates or truncates target and writes size bytes from data.
WinError WriteWhole(const std::string& target, const char* data, size_t size) {
    // Share mode 0 with CREATE_ALWAYS opens the file exclusively and truncates an existing file to
    // zero length before writing.
    FileHandle file(CreateFileA(ViewedPath(target).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return LastErrorOr(ERROR_GEN_FAILURE);
    while (size > 0) {
        // At most 1 MiB goes per call so the count fits a DWORD. For example, 2.5 MiB goes out as
        // 1 MiB, 1 MiB and 0.5 MiB, or in more pieces if WriteFile writes short.
        DWORD chunk = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file.Get(), data, chunk, &written, nullptr))
            return LastErrorOr(ERROR_WRITE_FAULT);
        // A successful write of zero bytes would loop forever, so it counts as a fault.
        if (written == 0) return ERROR_WRITE_FAULT;
        data += written;
        size -= written;
    }
    return winerr::kSuccess;
}

} // namespace

AttributesResult Win32FileSystem::GetAttributes(const std::string& path) {
    DWORD attributes = GetFileAttributesA(ViewedPath(path).c_str());
    // With no last error set, the failure reads as ERROR_FILE_NOT_FOUND, and the attributes keep
    // their default.
    if (attributes == INVALID_FILE_ATTRIBUTES) return {LastErrorOr(ERROR_FILE_NOT_FOUND)};
    return {winerr::kSuccess, attributes};
}

WinError Win32FileSystem::SetAttributes(const std::string& path, uint32_t attributes) {
    return ResultOf(SetFileAttributesA(ViewedPath(path).c_str(), attributes));
}

WinError Win32FileSystem::CreateFolder(const std::string& path) {
    return ResultOf(CreateDirectoryA(ViewedPath(path).c_str(), nullptr));
}

WinError Win32FileSystem::RemoveFolder(const std::string& path) {
    return ResultOf(RemoveDirectoryA(ViewedPath(path).c_str()));
}

WinError Win32FileSystem::FlushToDisk(const std::string& path) {
    // Opens the file for writing because FlushFileBuffers needs write access. It shares reads and
    // writes so that it still opens while others hold the file.
    HANDLE file =
        CreateFileA(ViewedPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrorOr(ERROR_OPEN_FAILED);
    // The result is taken before CloseHandle, which could change the last error.
    const WinError error = ResultOf(FlushFileBuffers(file));
    CloseHandle(file);
    return error;
}

WinError Win32FileSystem::Copy(const std::string& source, const std::string& target,
                               bool failIfExists) {
    // With failIfExists, an existing target makes CopyFileA fail; otherwise the target is
    // overwritten.
    return ResultOf(CopyFileA(ViewedPath(source).c_str(), ViewedPath(target).c_str(),
                              failIfExists ? TRUE : FALSE));
}

WinError Win32FileSystem::CopyBytes(const std::string& source, const std::string& target) {
    FileHandle in(CreateFileA(ViewedPath(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.Valid()) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    FileHandle out(CreateFileA(ViewedPath(target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.Valid()) return LastErrorOr(ERROR_ACCESS_DENIED);
    // Copies only the data, 64 KiB at a time, into a truncated target. On an error the target
    // keeps whatever was written so far.
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return LastErrorOr(ERROR_READ_FAULT);
        // A successful read of zero bytes marks end of file.
        if (read == 0) return winerr::kSuccess;
        DWORD written = 0;
        if (!WriteFile(out.Get(), buffer.data(), read, &written, nullptr))
            return LastErrorOr(ERROR_WRITE_FAULT);
        // A short write is reported as ERROR_DISK_FULL.
        if (written != read) return ERROR_DISK_FULL;
    }
}

WinError Win32FileSystem::Delete(const std::string& path) {
    return ResultOf(DeleteFileA(ViewedPath(path).c_str()));
}

TextFileResult Win32FileSystem::ReadText(const std::string& path) {
    FileHandle file(CreateFileA(ViewedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return {LastErrorOr(ERROR_FILE_NOT_FOUND), {}};
    TextFileResult result;
    char buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
            return {LastErrorOr(ERROR_READ_FAULT), {}};
        // Raw bytes are appended with no decoding, 4096 at a time.
        if (read == 0) return result;
        result.text.append(buffer, read);
    }
}

WinError Win32FileSystem::WriteText(const std::string& path, const std::string& text) {
    return WriteWhole(path, text.data(), text.size());
}

WinError Win32FileSystem::FindFiles(const std::string& pattern, const FindVisitor& visit) {
    WIN32_FIND_DATAA data{};
    FindHandle search(FindFirstFileA(ViewedPath(pattern).c_str(), &data));
    // A pattern that matches nothing fails here, so an empty search returns the last error, not
    // success.
    if (!search.Valid()) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    do {
        uint64_t size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // The visitor returns false to stop early. Stopping early and any FindNextFileA failure
        // both end in success.
        if (!visit(FindEntry{data.cFileName, data.dwFileAttributes, size})) break;
    } while (FindNextFileA(search.Get(), &data));
    return winerr::kSuccess;
}

TempPathResult Win32FileSystem::GetTempPathText(uint32_t bufferLength) {
    std::vector<char> buffer(bufferLength + 1u, '\0');
    DWORD length = GetTempPathA(bufferLength, buffer.data());
    // Zero is failure. A length above bufferLength is the size needed, returned with empty text so
    // the caller can ask again. For example, asking with 10 when the path needs 20 characters
    // gives 21 and no text.
    if (length == 0 || length > bufferLength) return {length, {}};
    return {length, std::string(buffer.data(), length)};
}

std::string Win32FileSystem::GetCurrentFolder() {
    std::vector<char> buffer(MAX_PATH + 1, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // A result at or above the buffer size is the size needed, terminator included, so one retry
    // with that size suffices. A second miss, or a failure (0), gives an empty string.
    if (length >= buffer.size()) {
        buffer.assign(length + 1u, '\0');
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length >= buffer.size()) return {};
    }
    return std::string(buffer.data(), length);
}

WinError Win32FileSystem::SetCurrentFolder(const std::string& path) {
    return ResultOf(SetCurrentDirectoryA(path.c_str()));
}

} // namespace qvl::win32
