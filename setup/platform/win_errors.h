#pragma once
// Windows error numbers (GetLastError values and registry statuses) that the
// portable code and the in-memory test doubles need to name. The values are
// the system's own, so a status read from Win32 compares against them as is.

#include <cstdint>

namespace qvl {

using WinError = uint32_t;

namespace winerr {
inline constexpr WinError kSuccess = 0;
inline constexpr WinError kInvalidFunction = 1;
inline constexpr WinError kFileNotFound = 2;
inline constexpr WinError kPathNotFound = 3;
inline constexpr WinError kAccessDenied = 5;
inline constexpr WinError kInvalidHandle = 6;
inline constexpr WinError kNoMoreFiles = 18;
inline constexpr WinError kInvalidData = 13;
inline constexpr WinError kReadFault = 30;
inline constexpr WinError kSharingViolation = 32;
inline constexpr WinError kFileExists = 80;
inline constexpr WinError kInvalidParameter = 87;
inline constexpr WinError kDiskFull = 112;
inline constexpr WinError kCallNotImplemented = 120;
inline constexpr WinError kInvalidName = 123;
inline constexpr WinError kProcNotFound = 127;
inline constexpr WinError kDirNotEmpty = 145;
inline constexpr WinError kBadPathname = 161;
inline constexpr WinError kAlreadyExists = 183;
inline constexpr WinError kMoreData = 234;
inline constexpr WinError kWaitTimeout = 258;
inline constexpr WinError kDirectoryName = 267; // ERROR_DIRECTORY: not a folder
inline constexpr WinError kKeyDeleted = 1018;
inline constexpr WinError kFileCorrupt = 1392; // bytes that do not match their checksum
inline constexpr WinError kResourceDataNotFound = 1812;
inline constexpr WinError kResourceTypeNotFound = 1813; // no version resource
} // namespace winerr

} // namespace qvl
