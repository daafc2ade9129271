#pragma once
// What a package keeps of each file and folder besides its bytes, read from this machine's
// disk; and where the running qvltool lies.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qvl::tool {

struct DiskItemFacts {
    std::uint32_t attributes = 0; // Windows attributes: read-only, hidden, system, archive
    std::uint64_t lastWrite = 0;  // FILETIME
};

// Windows: the item's own attributes and time. Elsewhere: read-only when the owner may not
// write, and the modification time.
std::optional<DiskItemFacts> ReadDiskItemFacts(const std::filesystem::path& path);

// The folder of the running program; empty when it cannot be told.
std::filesystem::path OwnProgramFolder();

} // namespace qvl::tool
