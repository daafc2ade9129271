/*
 * Keeps every key in one ordered map whose keys are upper-cased full paths, each made of the
 * root's decimal number followed by backslash-separated subkeys, and hands out numbered handles
 * that keep the path in its given case together with the mask. The set-up helpers and CreateKey
 * both build keys through MakeKey, which also makes every ancestor, and RemoveKey refuses a key
 * that still has children, so a key never exists without its parents. Value operations look a
 * handle's key up again at each call, so a handle outlives the deletion of its key and then
 * reports kKeyDeleted. Snapshot and Entries read the same map to compare whole states.
 */
#pragma once
// An in-memory registry for host tests. Keys and value names are
// case-insensitive; every handle remembers the access mask it was opened
// with, and the operations check it the way Windows does, so a wrapper that
// writes through a key opened for reading fails here too. Every open and
// delete is logged with its mask for the tests of the registry views.

#include "setup/platform/registry.h"

#include <map>
#include <string>
#include <vector>

namespace qvl::fakes {

class MemoryRegistry : public Registry {
  public:
    // Paths are logged in the case the caller gave. OpenKey and CreateKey log before anything is
    // checked, so an open of a missing key is logged too.
    struct Call {
        std::string op; // "OpenKey", "CreateKey", "DeleteSubkey", "DeleteSubkeyInView"
        std::string path;
        uint32_t access = 0; // the mask, or the view flag of DeleteSubkeyInView
    };

    // Makes the four root keys, whose paths are the bare root numbers, so that opening any root
    // with an empty subkey succeeds.
    MemoryRegistry() {
        for (uint32_t root : {regroot::kClassesRoot, regroot::kCurrentUser, regroot::kLocalMachine,
                              regroot::kUsers})
            MakeKey(PathOf(root, {}));
    }

    // Test set-up and inspection.
    void AddKey(uint32_t root, const std::string& subkey) { MakeKey(PathOf(root, subkey)); }
    // Makes the key and its ancestors when missing and replaces any value whose name matches
    // regardless of case; it needs no handle and logs nothing.
    void PutValue(uint32_t root, const std::string& subkey, const std::string& name, uint32_t type,
                  std::vector<uint8_t> bytes) {
        MakeKey(PathOf(root, subkey)).values[Upper(name)] = Value{type, std::move(bytes)};
    }
    bool HasKey(uint32_t root, const std::string& subkey) const {
        return keys_.count(Upper(PathOf(root, subkey))) != 0;
    }
    // The pointer points into the map, so it is only good until that value or its key is replaced
    // or erased; type is written only when the value is found and type is non-null.
    const std::vector<uint8_t>* ValueBytes(uint32_t root, const std::string& subkey,
                                           const std::string& name, uint32_t* type) const {
        auto key = keys_.find(Upper(PathOf(root, subkey)));
        if (key == keys_.end()) return nullptr;
        auto value = key->second.values.find(Upper(name));
        if (value == key->second.values.end()) return nullptr;
        if (type) *type = value->second.type;
        return &value->second.bytes;
    }
    // DeleteSubkey calls made with an unknown handle never reach this log.
    const std::vector<Call>& Calls() const { return calls_; }
    // Every key with its values (name=type:bytes), to compare the whole
    // registry before and after a run.
    std::map<std::string, std::string> Snapshot() const {
        // Key paths and value names come out upper-cased. The bytes are appended raw, so binary
        // data lands in the string as it is.
        std::map<std::string, std::string> all;
        for (const auto& [path, node] : keys_) {
            std::string values;
            for (const auto& [name, value] : node.values) {
                values += name + "=" + std::to_string(value.type) + ":";
                values.append(value.bytes.begin(), value.bytes.end());
                values += ";";
            }
            all[path] = values;
        }
        return all;
    }
    // CloseKey is the only call that drops a handle, so deleting a key leaves the handles open on
    // it counted.
    size_t OpenHandles() const { return handles_.size(); }
    // One entry per key ("<key>") and one per value (path<VALUE>name ->
    // type:bytes), to compare single values of two states.
    std::map<std::string, std::string> Entries() const {
        // Map order places each key's value entries right after its own "<key>" entry, since they
        // extend its path.
        std::map<std::string, std::string> all;
        for (const auto& [path, node] : keys_) {
            all[path] = "<key>";
            for (const auto& [name, value] : node.values)
                all[path + "<VALUE>" + name] = std::to_string(value.type) + ":" +
                                               std::string(value.bytes.begin(), value.bytes.end());
        }
        return all;
    }

    // No rights are checked at open; the mask is only stored and tested later by each operation.
    // Returns 0 as the error on success.
    RegOpenResult OpenKey(uint32_t root, const std::string& subkey, uint32_t access) override {
        std::string path = PathOf(root, subkey);
        calls_.push_back({"OpenKey", path, access});
        if (!keys_.count(Upper(path))) return {winerr::kFileNotFound, 0};
        return {0, NewHandle(path, access)};
    }

    // Never fails: an existing key is reopened with its values kept, and missing ancestors are
    // made.
    RegOpenResult CreateKey(uint32_t root, const std::string& subkey, uint32_t access) override {
        std::string path = PathOf(root, subkey);
        calls_.push_back({"CreateKey", path, access});
        MakeKey(path);
        return {0, NewHandle(path, access)};
    }

    // Erasing an unknown or already closed handle does nothing.
    void CloseKey(RegKeyHandle key) override { handles_.erase(key); }

    RegValueInfo QueryValueInfo(RegKeyHandle key, const std::string& name) override {
        const Value* value = nullptr;
        if (WinError status = Lookup(key, name, regaccess::kQueryValue, &value))
            return {status, regtype::kNone, 0};
        // The size is the byte count of the stored data.
        return {0, value->type, static_cast<uint32_t>(value->bytes.size())};
    }

    RegValueData QueryValueData(RegKeyHandle key, const std::string& name,
                                uint32_t bufferSize) override {
        const Value* value = nullptr;
        if (WinError status = Lookup(key, name, regaccess::kQueryValue, &value))
            return {status, regtype::kNone, {}};
        // The buffer must hold the whole value: a 4-byte value asked with bufferSize 2 gets
        // kMoreData with its type and no bytes, while bufferSize 4 gets all four bytes.
        if (value->bytes.size() > bufferSize) return {winerr::kMoreData, value->type, {}};
        return {0, value->type, value->bytes};
    }

    WinError SetValue(RegKeyHandle key, const std::string& name, uint32_t type,
                      std::span<const uint8_t> data) override {
        KeyNode* node = nullptr;
        // The handle must have been opened with the kSetValue bit.
        if (WinError status = Resolve(key, regaccess::kSetValue, &node)) return status;
        node->values[Upper(name)] = Value{type, std::vector<uint8_t>(data.begin(), data.end())};
        return 0;
    }

    WinError DeleteValue(RegKeyHandle key, const std::string& name) override {
        KeyNode* node = nullptr;
        if (WinError status = Resolve(key, regaccess::kSetValue, &node)) return status;
        // Deleting also needs kSetValue; a name that is not there gives kFileNotFound.
        return node->values.erase(Upper(name)) ? 0 : winerr::kFileNotFound;
    }

    WinError DeleteSubkey(RegKeyHandle parent, const std::string& subkey) override {
        return RemoveKey(parent, subkey, "DeleteSubkey", 0);
    }

    // The view flag is only logged; the same key is removed as by DeleteSubkey.
    WinError DeleteSubkeyInView(RegKeyHandle parent, const std::string& subkey,
                                uint32_t viewFlag) override {
        return RemoveKey(parent, subkey, "DeleteSubkeyInView", viewFlag);
    }

  private:
    struct Value {
        uint32_t type = regtype::kNone;
        std::vector<uint8_t> bytes;
    };
    struct KeyNode {
        std::map<std::string, Value> values;
    };
    struct Handle {
        std::string path;
        uint32_t access = 0;
    };

    // Only ASCII letters are folded; every other byte stays as it is.
    static std::string Upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    // An empty subkey gives just the number, otherwise the number, a backslash and the subkey, so
    // root r with "Software\\X" becomes "r\\Software\\X".
    static std::string PathOf(uint32_t root, const std::string& subkey) {
        std::string path = std::to_string(root);
        if (!subkey.empty()) path += "\\" + subkey;
        return path;
    }
    // For "r\\A\\B" this touches "R", "R\\A" and then "R\\A\\B"; operator[] leaves a node that is
    // already there, values included.
    KeyNode& MakeKey(const std::string& path) {
        // Every level exists once its child does, as RegCreateKeyEx leaves them.
        for (size_t slash = path.find('\\'); slash != std::string::npos;
             slash = path.find('\\', slash + 1))
            keys_[Upper(path.substr(0, slash))];
        return keys_[Upper(path)];
    }
    // Handles start at 1 and are never reused, so a closed handle stays invalid, and 0, returned
    // on a failed open, never names a key.
    RegKeyHandle NewHandle(const std::string& path, uint32_t access) {
        RegKeyHandle handle = nextHandle_++;
        handles_[handle] = Handle{path, access};
        return handle;
    }
    // Checks in this order: a known handle, then every bit of right in the mask, then that the key
    // still exists. A handle opened with query rights alone gets kAccessDenied from SetValue even
    // when its key is gone.
    WinError Resolve(RegKeyHandle key, uint32_t right, KeyNode** node) {
        auto handle = handles_.find(key);
        if (handle == handles_.end()) return winerr::kInvalidHandle;
        if ((handle->second.access & right) != right) return winerr::kAccessDenied;
        auto found = keys_.find(Upper(handle->second.path));
        if (found == keys_.end()) return winerr::kKeyDeleted;
        *node = &found->second;
        return 0;
    }
    WinError Lookup(RegKeyHandle key, const std::string& name, uint32_t right,
                    const Value** value) {
        KeyNode* node = nullptr;
        if (WinError status = Resolve(key, right, &node)) return status;
        auto found = node->values.find(Upper(name));
        if (found == node->values.end()) return winerr::kFileNotFound;
        *value = &found->second;
        return 0;
    }
    // The parent handle needs no particular access right; the subkey is joined to the path stored
    // in the handle.
    WinError RemoveKey(RegKeyHandle parent, const std::string& subkey, const char* op,
                       uint32_t flag) {
        auto handle = handles_.find(parent);
        if (handle == handles_.end()) return winerr::kInvalidHandle;
        std::string path = Upper(handle->second.path + "\\" + subkey);
        calls_.push_back({op, handle->second.path + "\\" + subkey, flag});
        if (!keys_.count(path)) return winerr::kFileNotFound;
        // Like the NT family: a key that still has subkeys is refused.
        auto child = keys_.lower_bound(path + "\\");
        // In the sorted map, the first key at or after "PATH\\" starts with that prefix exactly
        // when PATH has a child, so this one lookup finds any subkey.
        if (child != keys_.end() && child->first.compare(0, path.size() + 1, path + "\\") == 0)
            return winerr::kAccessDenied;
        keys_.erase(path);
        return 0;
    }

    // Sorted by upper-cased path, so all of a key's descendants sit right after it.
    std::map<std::string, KeyNode> keys_;
    std::map<RegKeyHandle, Handle> handles_;
    RegKeyHandle nextHandle_ = 1;
    // Grows for the life of the object; nothing clears it.
    std::vector<Call> calls_;
};

} // namespace qvl::fakes
