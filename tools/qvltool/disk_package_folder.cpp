/*
 * Shows a folder on disk as the package folder setup reads, turning "\"-separated relative paths
 * into disk paths. Each name is matched ignoring case, so callers can use names as the definition
 * spells them whatever the case on disk. List and Open both resolve through Resolve first. Open
 * returns an open binary stream reader behind the generic file interface, or a Windows-style error
 * code.
 */
#include "tools/qvltool/disk_package_folder.h"

#include "setup/base/text.h"

#include <fstream>

namespace qvl::tool {

namespace fs = std::filesystem;

namespace {

class DiskFile final : public ReadableFile {
  public:
    explicit DiskFile(const fs::path& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    FileReadResult Read(std::span<char> buffer) override {
        in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // Only bad() is a failure: a short read at the end of the file sets eof and fail, and
        // gcount gives the bytes actually read, 0 once the end is reached.
        if (in_.bad()) return {winerr::kReadFault, 0};
        return {winerr::kSuccess, static_cast<std::size_t>(in_.gcount())};
    }

  private:
    std::ifstream in_;
};

} // namespace

std::optional<fs::path> DiskPackageFolder::Resolve(const std::string& relative) const {
    fs::path path = root_;
    size_t at = 0;
    // Walks the path one name at a time; empty names from doubled, leading or trailing backslashes
    // are skipped, and an empty path resolves to the root.
    while (at < relative.size()) {
        size_t end = relative.find('\\', at);
        if (end == std::string::npos) end = relative.size();
        const std::string name = relative.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        std::error_code error;
        bool found = false;
        // With the error_code form, a folder that cannot be read yields no entries, so the name
        // counts as not found.
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
            // Stops at the first entry matching ignoring case, in the order the directory iterator
            // gives.
            if (text::CompareIgnoringCase(entry.path().filename().string(), name) == 0) {
                path = entry.path();
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return path;
}

std::optional<std::vector<PackageFolder::Entry>>
DiskPackageFolder::List(const std::string& folder) {
    const auto path = Resolve(folder);
    if (!path) return std::nullopt;
    std::error_code error;
    std::vector<Entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(*path, error))
        entries.push_back({entry.path().filename().string(), entry.is_directory()});
    // A listing cut short by an error is refused as a whole, not returned in part.
    if (error) return std::nullopt;
    return entries;
}

OpenedFile DiskPackageFolder::Open(const std::string& path) {
    const auto found = Resolve(path);
    // A folder or a missing path reports file-not-found; a file that exists but does not open
    // reports access-denied.
    if (!found || !fs::is_regular_file(*found)) return {winerr::kFileNotFound, nullptr};
    auto file = std::make_unique<DiskFile>(*found);
    if (!file->IsOpen()) return {winerr::kAccessDenied, nullptr};
    return {winerr::kSuccess, std::move(file)};
}

} // namespace qvl::tool
