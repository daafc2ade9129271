#pragma once
// An in-memory file system with Windows semantics for host tests: drive
// roots, folders and files under case-insensitive paths, and the error
// numbers Win32 gives. Wrap it in FaultInjectingFileSystem to fail calls.

#include "setup/platform/file_system.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qvl::fakes {

class MemoryFileSystem : public FileSystem {
  public:
    explicit MemoryFileSystem(std::vector<std::string> drives = {"C:"}) {
        for (auto& drive : drives)
            drives_.insert(Key(drive));
    }

    // Test set-up; parents are made as needed.
    void AddFolder(const std::string& path) {
        std::string key = Key(path);
        if (IsDrive(key)) return;
        AddFolder(ParentOf(path));
        if (!nodes_.count(key)) nodes_[key] = Node{NameOf(path), true, fileattr::kDirectory, {}};
    }
    void AddFile(const std::string& path, const std::string& content = {},
                 uint32_t attributes = fileattr::kArchive) {
        AddFolder(ParentOf(path));
        nodes_[Key(path)] = Node{NameOf(path), false, attributes & ~fileattr::kDirectory, content};
    }
    void SetTempPath(std::string path) { tempPath_ = std::move(path); }
    // Files held open by another program: every access gives a sharing violation.
    void Lock(const std::string& path) { locked_.insert(Key(path)); }

    bool IsFolder(const std::string& path) const {
        auto node = Find(path);
        return IsDrive(Key(path)) || (node && node->folder);
    }
    bool IsFile(const std::string& path) const {
        auto node = Find(path);
        return node && !node->folder;
    }
    std::string ContentOf(const std::string& path) const {
        auto node = Find(path);
        return node ? node->content : std::string();
    }

    AttributesResult GetAttributes(const std::string& path) override {
        if (HasWildcard(path)) return {winerr::kInvalidName};
        if (IsDrive(Key(path))) return {winerr::kSuccess, fileattr::kDirectory};
        if (auto node = Find(path)) return {winerr::kSuccess, node->attributes};
        return {MissingError(path)};
    }

    WinError SetAttributes(const std::string& path, uint32_t attributes) override {
        auto* node = FindMutable(path);
        if (!node) return MissingError(path);
        uint32_t kept = node->attributes & fileattr::kDirectory;
        node->attributes = kept | (attributes & ~(fileattr::kDirectory | fileattr::kNormal));
        if (node->attributes == 0) node->attributes = fileattr::kNormal;
        return winerr::kSuccess;
    }

    WinError CreateFolder(const std::string& path) override {
        if (path.empty()) return winerr::kPathNotFound;
        if (HasWildcard(path)) return winerr::kInvalidName;
        std::string key = Key(path);
        if (IsDrive(key)) return winerr::kAlreadyExists;
        if (nodes_.count(key)) return winerr::kAlreadyExists;
        if (!IsFolder(ParentOf(path))) return winerr::kPathNotFound;
        nodes_[key] = Node{NameOf(path), true, fileattr::kDirectory, {}};
        return winerr::kSuccess;
    }

    WinError RemoveFolder(const std::string& path) override {
        std::string key = Key(path);
        auto it = nodes_.find(key);
        if (it == nodes_.end()) return MissingError(path);
        if (!it->second.folder) return winerr::kDirectoryName;
        if (!ChildrenOf(key).empty()) return winerr::kDirNotEmpty;
        nodes_.erase(it);
        return winerr::kSuccess;
    }

    WinError Copy(const std::string& source, const std::string& target,
                  bool failIfExists) override {
        const Node* from = Find(source);
        if (WinError error = CheckReadable(source, from)) return error;
        Node* to = FindMutable(target);
        if (to && failIfExists) return winerr::kFileExists;
        if (WinError error = CheckWritable(target, to)) return error;
        nodes_[Key(target)] = Node{to ? to->name : NameOf(target), false,
                                   from->attributes | fileattr::kArchive, from->content};
        return winerr::kSuccess;
    }

    WinError CopyBytes(const std::string& source, const std::string& target) override {
        const Node* from = Find(source);
        if (WinError error = CheckReadable(source, from)) return error;
        std::string content = from->content;
        return WriteContent(target, content);
    }

    WinError Delete(const std::string& path) override {
        auto* node = FindMutable(path);
        if (!node) return MissingError(path);
        if (node->folder || (node->attributes & fileattr::kReadOnly)) return winerr::kAccessDenied;
        if (locked_.count(Key(path))) return winerr::kSharingViolation;
        nodes_.erase(Key(path));
        return winerr::kSuccess;
    }

    TextFileResult ReadText(const std::string& path) override {
        const Node* node = Find(path);
        if (WinError error = CheckReadable(path, node)) return {error, {}};
        return {winerr::kSuccess, node->content};
    }

    WinError WriteText(const std::string& path, const std::string& text) override {
        return WriteContent(path, text);
    }

    WinError FindFiles(const std::string& pattern, const FindVisitor& visit) override {
        std::string folder = ParentOf(pattern);
        std::string namePattern = NameOf(pattern);
        if (!IsFolder(folder)) return winerr::kPathNotFound;
        std::vector<FindEntry> entries;
        if (!IsDrive(Key(folder)))
            for (const char* dots : {".", ".."})
                if (Matches(namePattern, dots)) entries.push_back({dots, fileattr::kDirectory});
        for (const Node* child : ChildrenOf(Key(folder)))
            if (Matches(namePattern, child->name))
                entries.push_back(
                    {child->name, child->attributes, child->folder ? 0 : child->content.size()});
        if (entries.empty()) return winerr::kFileNotFound;
        for (const FindEntry& entry : entries)
            if (!visit(entry)) break;
        return winerr::kSuccess;
    }

    TempPathResult GetTempPathText(uint32_t bufferLength) override {
        auto length = static_cast<uint32_t>(tempPath_.size());
        if (length + 1 > bufferLength) return {length + 1, {}};
        return {length, tempPath_};
    }

    std::string GetCurrentFolder() override { return currentFolder_; }
    WinError SetCurrentFolder(const std::string& path) override {
        if (!IsFolder(path)) return winerr::kPathNotFound;
        currentFolder_ = path;
        return winerr::kSuccess;
    }

  private:
    struct Node {
        std::string name;
        bool folder = false;
        uint32_t attributes = 0;
        std::string content;
    };

    static std::string Upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    static std::string Trimmed(std::string path) {
        while (path.size() > 1 && path.back() == '\\')
            path.pop_back();
        return path;
    }
    static std::string Key(const std::string& path) { return Upper(Trimmed(path)); }
    static std::string ParentOf(const std::string& path) {
        std::string trimmed = Trimmed(path);
        size_t slash = trimmed.rfind('\\');
        return slash == std::string::npos ? std::string() : trimmed.substr(0, slash);
    }
    static std::string NameOf(const std::string& path) {
        std::string trimmed = Trimmed(path);
        size_t slash = trimmed.rfind('\\');
        return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    }
    static bool HasWildcard(const std::string& path) {
        return path.find_first_of("*?") != std::string::npos;
    }
    // * and ? as FindFirstFile reads them; "*.*" takes names without a dot too.
    static bool Matches(const std::string& pattern, const std::string& name) {
        if (pattern == "*.*") return true;
        return Glob(Upper(pattern), Upper(name), 0, 0);
    }
    static bool Glob(const std::string& p, const std::string& n, size_t i, size_t j) {
        if (i == p.size()) return j == n.size();
        if (p[i] == '*') {
            for (size_t k = j; k <= n.size(); ++k)
                if (Glob(p, n, i + 1, k)) return true;
            return false;
        }
        return j < n.size() && (p[i] == '?' || p[i] == n[j]) && Glob(p, n, i + 1, j + 1);
    }

    bool IsDrive(const std::string& key) const { return drives_.count(key) != 0; }
    const Node* Find(const std::string& path) const {
        auto it = nodes_.find(Key(path));
        return it == nodes_.end() ? nullptr : &it->second;
    }
    Node* FindMutable(const std::string& path) {
        auto it = nodes_.find(Key(path));
        return it == nodes_.end() ? nullptr : &it->second;
    }
    // Listing order: by upper-cased name, as NTFS gives it.
    std::vector<const Node*> ChildrenOf(const std::string& folderKey) const {
        std::vector<const Node*> children;
        std::string prefix = folderKey + "\\";
        for (auto it = nodes_.lower_bound(prefix);
             it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            if (it->first.find('\\', prefix.size()) == std::string::npos)
                children.push_back(&it->second);
        return children;
    }
    WinError MissingError(const std::string& path) const {
        return IsFolder(ParentOf(path)) ? winerr::kFileNotFound : winerr::kPathNotFound;
    }
    WinError CheckReadable(const std::string& path, const Node* node) const {
        if (!node) return MissingError(path);
        if (node->folder) return winerr::kAccessDenied;
        if (locked_.count(Key(path))) return winerr::kSharingViolation;
        return winerr::kSuccess;
    }
    WinError CheckWritable(const std::string& path, const Node* node) const {
        if (!node) return IsFolder(ParentOf(path)) ? winerr::kSuccess : winerr::kPathNotFound;
        if (node->folder || (node->attributes & fileattr::kReadOnly)) return winerr::kAccessDenied;
        if (locked_.count(Key(path))) return winerr::kSharingViolation;
        return winerr::kSuccess;
    }
    WinError WriteContent(const std::string& path, const std::string& text) {
        Node* node = FindMutable(path);
        if (WinError error = CheckWritable(path, node)) return error;
        if (node) {
            node->content = text;
        } else {
            nodes_[Key(path)] = Node{NameOf(path), false, fileattr::kArchive, text};
        }
        return winerr::kSuccess;
    }

    std::set<std::string> drives_;
    std::map<std::string, Node> nodes_;
    std::set<std::string> locked_;
    std::string tempPath_ = "C:\\TEMP\\";
    std::string currentFolder_ = "C:\\";
};

} // namespace qvl::fakes
