/*
 * Turns a Windows error number into its fixed English system message for logs and failure texts,
 * such as those built by PrepareUninstaller. A set of common numbers, including success, missing
 * files and paths, access denied, sharing violations and a full disk, each map to their own text.
 * Any other number n becomes "Error n", so the result always names the number even when no text is
 * known.
 */
#include "setup/platform/error_text.h"

namespace qvl {

std::string DescribeWinError(WinError error) {
    switch (error) {
    case winerr::kSuccess:
        return "The operation completed successfully.";
    case winerr::kInvalidFunction:
        return "Incorrect function.";
    case winerr::kFileNotFound:
        return "The system cannot find the file specified.";
    case winerr::kPathNotFound:
        return "The system cannot find the path specified.";
    case winerr::kAccessDenied:
        return "Access is denied.";
    case winerr::kInvalidHandle:
        return "The handle is invalid.";
    case winerr::kNoMoreFiles:
        return "There are no more files.";
    case winerr::kSharingViolation:
        return "The process cannot access the file because it is being used by another process.";
    case winerr::kFileExists:
        return "The file exists.";
    case winerr::kInvalidParameter:
        return "The parameter is incorrect.";
    case winerr::kDiskFull:
        return "There is not enough space on the disk.";
    case winerr::kCallNotImplemented:
        return "This function is not supported on this system.";
    case winerr::kInvalidName:
        return "The filename, directory name, or volume label syntax is incorrect.";
    case winerr::kDirNotEmpty:
        return "The directory is not empty.";
    case winerr::kAlreadyExists:
        return "Cannot create a file when that file already exists.";
    case winerr::kFileCorrupt:
        return "The file or directory is corrupted and unreadable.";
    case winerr::kMoreData:
        return "More data is available.";
    default:
        // Unlisted numbers give their decimal value after "Error ", without any lookup in the
        // system.
        return "Error " + std::to_string(error);
    }
}

} // namespace qvl
