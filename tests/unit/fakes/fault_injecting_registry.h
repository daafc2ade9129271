#pragma once
// Wraps any registry and lets a test fail chosen calls, like the file system
// decorator: every call that answers with a status is logged with its name
// and key path before the hook decides. Closing a key cannot fail.

#include "fault_injecting_file_system.h"
#include "setup/platform/registry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvl::fakes {

class FaultInjectingRegistry : public Registry {
  public:
    using Call = FaultInjectingFileSystem::Call;
    using FaultHook = FaultInjectingFileSystem::FaultHook;

    explicit FaultInjectingRegistry(Registry& inner, FaultHook hook = {})
        : inner_(inner), hook_(std::move(hook)) {}

    void SetFault(FaultHook hook) { hook_ = std::move(hook); }
    const std::vector<Call>& Calls() const { return calls_; }

    RegOpenResult OpenKey(uint32_t root, const std::string& subkey, uint32_t access) override {
        if (auto error = Fault("OpenKey", RootPath(root, subkey))) return {*error, 0};
        return Remember(inner_.OpenKey(root, subkey, access), RootPath(root, subkey));
    }
    RegOpenResult CreateKey(uint32_t root, const std::string& subkey, uint32_t access) override {
        if (auto error = Fault("CreateKey", RootPath(root, subkey))) return {*error, 0};
        return Remember(inner_.CreateKey(root, subkey, access), RootPath(root, subkey));
    }
    void CloseKey(RegKeyHandle key) override {
        paths_.erase(key);
        inner_.CloseKey(key);
    }
    RegValueInfo QueryValueInfo(RegKeyHandle key, const std::string& name) override {
        if (auto error = Fault("QueryValueInfo", ValuePath(key, name)))
            return {*error, regtype::kNone, 0};
        return inner_.QueryValueInfo(key, name);
    }
    RegValueData QueryValueData(RegKeyHandle key, const std::string& name,
                                uint32_t bufferSize) override {
        if (auto error = Fault("QueryValueData", ValuePath(key, name)))
            return {*error, regtype::kNone, {}};
        return inner_.QueryValueData(key, name, bufferSize);
    }
    WinError SetValue(RegKeyHandle key, const std::string& name, uint32_t type,
                      std::span<const uint8_t> data) override {
        if (auto error = Fault("SetValue", ValuePath(key, name))) return *error;
        return inner_.SetValue(key, name, type, data);
    }
    WinError DeleteValue(RegKeyHandle key, const std::string& name) override {
        if (auto error = Fault("DeleteValue", ValuePath(key, name))) return *error;
        return inner_.DeleteValue(key, name);
    }
    WinError DeleteSubkey(RegKeyHandle parent, const std::string& subkey) override {
        if (auto error = Fault("DeleteSubkey", KeyPath(parent) + "\\" + subkey)) return *error;
        return inner_.DeleteSubkey(parent, subkey);
    }
    WinError DeleteSubkeyInView(RegKeyHandle parent, const std::string& subkey,
                                uint32_t viewFlag) override {
        if (auto error = Fault("DeleteSubkeyInView", KeyPath(parent) + "\\" + subkey))
            return *error;
        return inner_.DeleteSubkeyInView(parent, subkey, viewFlag);
    }

  private:
    static std::string RootPath(uint32_t root, const std::string& subkey) {
        return std::to_string(root) + "\\" + subkey;
    }
    RegOpenResult Remember(RegOpenResult result, const std::string& path) {
        if (result.status == winerr::kSuccess) paths_[result.key] = path;
        return result;
    }
    std::string KeyPath(RegKeyHandle key) const {
        auto found = paths_.find(key);
        return found == paths_.end() ? std::string("?") : found->second;
    }
    std::string ValuePath(RegKeyHandle key, const std::string& name) const {
        return KeyPath(key) + "<VALUE>" + name;
    }
    std::optional<WinError> Fault(const char* op, const std::string& path) {
        calls_.push_back({op, path});
        return hook_ ? hook_(calls_.back()) : std::nullopt;
    }

    Registry& inner_;
    FaultHook hook_;
    std::vector<Call> calls_;
    std::map<RegKeyHandle, std::string> paths_;
};

} // namespace qvl::fakes
