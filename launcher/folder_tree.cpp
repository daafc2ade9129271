#include "launcher/folder_tree.h"

#include <vector>

namespace qvl::launcher {

namespace {

// A link to another folder: removed as a link, never followed into what it points at.
constexpr uint32_t kReparsePoint = 0x400;

} // namespace

void RemoveFolderTree(FileSystem& files, const std::string& folder) {
    std::vector<FindEntry> entries;
    files.FindFiles(folder + "\\*", [&](const FindEntry& entry) {
        if (entry.name != "." && entry.name != "..") entries.push_back(entry);
        return true;
    });
    for (const FindEntry& entry : entries) {
        const std::string path = folder + "\\" + entry.name;
        if (entry.IsFolder()) {
            if (entry.attributes & kReparsePoint)
                files.RemoveFolder(path);
            else
                RemoveFolderTree(files, path);
            continue;
        }
        if (entry.attributes & fileattr::kReadOnly)
            files.SetAttributes(path, entry.attributes & ~fileattr::kReadOnly);
        files.Delete(path);
    }
    files.RemoveFolder(folder);
}

} // namespace qvl::launcher
