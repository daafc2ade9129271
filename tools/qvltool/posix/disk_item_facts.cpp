/*
 * Reads a POSIX disk item's facts in Windows form. Folders get no attributes and files get the
 * archive flag, and a missing owner write permission adds read-only. The last write time is
 * converted to FILETIME's count of 100 ns ticks since 1601. OwnProgramFolder finds the running
 * program's folder through /proc/self/exe.
 */
#include "tools/qvltool/disk_item_facts.h"

#include <chrono>

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kArchive = 0x20;
// From 1601-01-01 (FILETIME's start) to 1970-01-01, in 100 ns.
constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000;

// to_sys maps file time to system time, which counts from 1970; adding the 1601-to-1970 offset in
// ticks gives FILETIME. A time before 1601 would be negative and is clamped to 0.
std::uint64_t AsFileTime(fs::file_time_type time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto since1970 =
        std::chrono::duration_cast<Ticks>(std::chrono::file_clock::to_sys(time).time_since_epoch());
    const std::int64_t ticks = since1970.count() + kUnixEpochAsFileTime;
    return ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
}

} // namespace

std::optional<DiskItemFacts> ReadDiskItemFacts(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return std::nullopt;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    DiskItemFacts facts;
    facts.attributes = fs::is_directory(status) ? 0 : kArchive;
    // Only the owner's write bit is checked, not the group or other bits.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        facts.attributes |= kReadOnly;
    facts.lastWrite = AsFileTime(time);
    return facts;
}

fs::path OwnProgramFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // An empty path means the link could not be read.
    return error ? fs::path() : self.parent_path();
}

} // namespace qvl::tool
