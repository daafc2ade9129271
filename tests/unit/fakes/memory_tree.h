#pragma once
// The whole content of an in-memory file system as one comparable value.

#include "memory_file_system.h"

#include <map>
#include <string>
#include <vector>

namespace qvl::fakes {

// Every file and folder below the drive roots: path -> content (folders map
// to "<folder>"), with the read-only mark.
inline void WalkTree(MemoryFileSystem& memory, const std::string& folder,
                     std::map<std::string, std::string>& tree) {
    std::vector<FindEntry> entries;
    memory.FindFiles(folder + "\\*.*", [&entries](const FindEntry& entry) {
        if (entry.name != "." && entry.name != "..") entries.push_back(entry);
        return true;
    });
    for (const FindEntry& entry : entries) {
        std::string path = folder + "\\" + entry.name;
        if (entry.IsFolder()) {
            tree[path] = "<folder>";
            WalkTree(memory, path, tree);
        } else {
            tree[path] =
                memory.ContentOf(path) + ((entry.attributes & fileattr::kReadOnly) ? " <ro>" : "");
        }
    }
}

inline std::map<std::string, std::string> TreeOf(MemoryFileSystem& memory,
                                                 const std::vector<std::string>& drives) {
    std::map<std::string, std::string> tree;
    for (const std::string& drive : drives)
        WalkTree(memory, drive, tree);
    return tree;
}

} // namespace qvl::fakes
