#pragma once
// System Restore points around an installation. Systems without System Restore answer with
// failures.

#include <cstdint>
#include <optional>
#include <string>

namespace qvl {

class SystemRestore {
  public:
    virtual ~SystemRestore() = default;
    // Begins a system change described by description (64 ANSI characters at most are kept);
    // the sequence number of the restore point, or none on failure.
    virtual std::optional<int64_t> BeginSystemChange(const std::string& description,
                                                     int32_t restorePointType) = 0;
    virtual bool EndSystemChange(int64_t sequenceNumber) = 0;
    virtual bool RemoveRestorePoint(int64_t sequenceNumber) = 0;
};

} // namespace qvl
