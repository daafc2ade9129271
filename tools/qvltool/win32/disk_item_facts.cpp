/*
 * Reads a Windows item's kept attribute bits and its raw last write FILETIME with one
 * GetFileAttributesExW call, and finds the running program's folder through GetModuleFileNameW.
 */
#include "tools/qvltool/disk_item_facts.h"

#include <windows.h>

#include <string>

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

// What a package carries over; the rest (folder, compressed, reparse point...) belongs to
// the disk the file came from.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

} // namespace

std::optional<DiskItemFacts> ReadDiskItemFacts(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    DiskItemFacts facts;
    facts.attributes = data.dwFileAttributes & kKeptAttributes;
    // The two 32-bit halves join into the 64-bit count of 100 ns ticks, the same form the POSIX
    // code computes.
    facts.lastWrite = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    return facts;
}

fs::path OwnProgramFolder() {
    // The buffer starts at MAX_PATH and doubles. A result that fills the whole buffer may be cut
    // off, so the call is tried again: a 300-character path returns 260 first, the buffer grows to
    // 520, and the next call returns 300.
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

} // namespace qvl::tool
