#include "setup/base/file_helpers.h"

namespace qvl {

namespace {

constexpr uint32_t kNotNormal = fileattr::kHidden | fileattr::kSystem | fileattr::kDirectory;

bool ListsNormalFile(FileSystem& fs, const std::string& path) {
    bool found = false;
    fs.FindFiles(path, [&found](const FindEntry& entry) {
        found = (entry.attributes & kNotNormal) == 0;
        return !found;
    });
    return found;
}

} // namespace

bool PathExists(FileSystem& fs, const std::string& path) {
    if (path.empty()) return false;
    if (ListsNormalFile(fs, path)) return true;
    AttributesResult result = fs.GetAttributes(path);
    return result.error == winerr::kSuccess && result.attributes != 0 &&
           result.attributes != fileattr::kInvalid;
}

bool FolderExists(FileSystem& fs, const std::string& path) {
    AttributesResult result = fs.GetAttributes(path);
    return result.error == winerr::kSuccess && result.attributes != fileattr::kInvalid &&
           (result.attributes & fileattr::kDirectory) != 0;
}

std::string WithTrailingBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

WinError CopyFileOver(FileSystem& fs, const std::string& source, const std::string& target,
                      bool cdFlagPresent) {
    // The system copy carries the source's attributes over, and files on a CD
    // are read-only; a CD install therefore copies the bytes only.
    if (!cdFlagPresent) {
        const WinError error = fs.Copy(source, target, false);
        // A damaged source is damaged for the plain copy too.
        if (error == winerr::kSuccess || error == winerr::kFileCorrupt) return error;
    }
    return fs.CopyBytes(source, target);
}

std::string GetTempFolderPath(FileSystem& fs) {
    TempPathResult answer = fs.GetTempPathText(kTempPathBufferLength);
    if (answer.length > kTempPathBufferLength) answer = fs.GetTempPathText(answer.length + 1);
    // Still too small (the path grew between the calls) counts as no answer.
    if (answer.length == 0 || answer.length > answer.text.size()) return {};
    return answer.text.substr(0, answer.length);
}

} // namespace qvl
