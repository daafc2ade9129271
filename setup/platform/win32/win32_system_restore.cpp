/*
 * Drives System Restore through srclient.dll, with the entry looked up by name at each call. A
 * begin records a restore point and returns its sequence number, which the caller must keep to end
 * that change or remove the point later. A failed lookup or a failed call yields no number or
 * false rather than an error.
 */
#include "setup/platform/win32/win32_lifecycle_services.h"

#include <windows.h>

#include <cstring>

#include "setup/platform/win32/system_library.h"

namespace qvl::win32 {

namespace {

// Event and type codes written into the restore-point record; the end call always uses the
// application-install type with the sequence number from the begin.
constexpr DWORD kBeginSystemChange = 100;
constexpr DWORD kEndSystemChange = 101;
constexpr DWORD kApplicationInstall = 0;

#pragma pack(push, 1)
// Packed to one-byte alignment so the fields sit at the offsets the ANSI restore-point record
// expects.
struct RestorePointRecord {
    DWORD eventType;
    DWORD restorePointType;
    INT64 sequenceNumber;
    char description[64];
};
#pragma pack(pop)

struct RestoreStatus {
    DWORD status;
    INT64 sequenceNumber;
};

using SetRestorePoint = BOOL(WINAPI*)(RestorePointRecord*, RestoreStatus*);
using RemoveRestorePointEntry = DWORD(WINAPI*)(DWORD);

// The library stays loaded (restore points begin and end far apart), from the system folder.
template <typename Function> Function Entry(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(FindSystemLibraryFunction(L"srclient.dll", name)));
}

std::optional<int64_t> Call(DWORD eventType, DWORD type, int64_t sequence,
                            const std::string& description) {
    const auto set = Entry<SetRestorePoint>("SRSetRestorePointA");
    if (!set) return std::nullopt;
    RestorePointRecord record{};
    record.eventType = eventType;
    record.restorePointType = type;
    record.sequenceNumber = sequence;
    // Space-fill, copy at most 64 bytes, then force a terminator: "Install" gives 7 letters, 56
    // spaces and a NUL at index 63, and a 70-letter text keeps its first 63.
    std::memset(record.description, ' ', sizeof record.description);
    std::memcpy(record.description, description.data(),
                description.size() < sizeof record.description ? description.size()
                                                               : sizeof record.description);
    record.description[sizeof record.description - 1] = '\0';
    RestoreStatus status{};
    if (!set(&record, &status)) return std::nullopt;
    return status.sequenceNumber;
}

} // namespace

std::optional<int64_t> Win32SystemRestore::BeginSystemChange(const std::string& description,
                                                             int32_t restorePointType) {
    return Call(kBeginSystemChange, static_cast<DWORD>(restorePointType), 0, description);
}

bool Win32SystemRestore::EndSystemChange(int64_t sequenceNumber) {
    return Call(kEndSystemChange, kApplicationInstall, sequenceNumber, "").has_value();
}

bool Win32SystemRestore::RemoveRestorePoint(int64_t sequenceNumber) {
    const auto remove = Entry<RemoveRestorePointEntry>("SRRemoveRestorePoint");
    if (!remove) return false;
    // The sequence number is cut to 32 bits; any result other than all bits set counts as success.
    return remove(static_cast<DWORD>(sequenceNumber)) != static_cast<DWORD>(-1);
}

} // namespace qvl::win32
