/*
 * Opens a file for shared reading, records its size once, and serves each read at an offset given
 * in an OVERLAPPED structure rather than by seeking.
 */
#include "launcher/win32/file_byte_source.h"

#include <windows.h>

#include <algorithm>

namespace qvl::launcher::win32 {

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path) {
    qvl::win32::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) return nullptr;
    LARGE_INTEGER size{};
    // A negative size is refused so that the cast to unsigned cannot wrap.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return nullptr;
    return std::unique_ptr<FileByteSource>(
        new FileByteSource(std::move(file), static_cast<std::uint64_t>(size.QuadPart)));
}

bool FileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    // A request that runs past the size recorded at open fails before any read. The test is
    // written as a subtraction so that offset plus size cannot overflow.
    if (offset > size_ || size > size_ - offset) return false;
    auto* into = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // One read takes at most what a DWORD counts.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        // A read of zero bytes means the file ended early; without this test the loop would never
        // end.
        if (!ReadFile(file_.Get(), into, piece, &read, &at) || read == 0) return false;
        into += read;
        offset += read;
        size -= read;
    }
    return true;
}

} // namespace qvl::launcher::win32
