#pragma once
// Wraps any file system and lets a test fail chosen calls: "the 3rd Copy
// fails with ERROR_DISK_FULL", "this file is in use". Every call is logged
// with its name and first path before the hook decides.
//
// A failed call has no effect, unless partial writes are on: then a failing
// call that writes (Copy, CopyBytes, WriteText) first writes the first half of
// its content to its target, as a copy cut short by a full disk leaves it, and
// then returns the error.

#include "setup/platform/file_system.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvl::fakes {

class FaultInjectingFileSystem : public FileSystem {
  public:
    struct Call {
        std::string op; // the method's name, such as "CreateFolder"
        std::string path;
        friend bool operator==(const Call&, const Call&) = default;
    };
    // An error returned here is the call's result; the inner file system is
    // then not asked.
    using FaultHook = std::function<std::optional<WinError>(const Call&)>;

    explicit FaultInjectingFileSystem(FileSystem& inner, FaultHook hook = {})
        : inner_(inner), hook_(std::move(hook)) {}

    void SetFault(FaultHook hook) { hook_ = std::move(hook); }
    void SetPartialWrites(bool on) { partialWrites_ = on; }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const Call& call : calls_)
            ops.push_back(call.op);
        return ops;
    }

    AttributesResult GetAttributes(const std::string& path) override {
        if (auto error = Fault("GetAttributes", path)) return {*error};
        return inner_.GetAttributes(path);
    }
    WinError SetAttributes(const std::string& path, uint32_t attributes) override {
        if (auto error = Fault("SetAttributes", path)) return *error;
        return inner_.SetAttributes(path, attributes);
    }
    WinError CreateFolder(const std::string& path) override {
        if (auto error = Fault("CreateFolder", path)) return *error;
        return inner_.CreateFolder(path);
    }
    WinError RemoveFolder(const std::string& path) override {
        if (auto error = Fault("RemoveFolder", path)) return *error;
        return inner_.RemoveFolder(path);
    }
    WinError Copy(const std::string& source, const std::string& target,
                  bool failIfExists) override {
        if (auto error = Fault("Copy", source)) {
            // The system copy never touches a target it may not replace.
            if (!failIfExists || !Exists(target)) WriteHalf(target, inner_.ReadText(source));
            return *error;
        }
        return inner_.Copy(source, target, failIfExists);
    }
    WinError CopyBytes(const std::string& source, const std::string& target) override {
        if (auto error = Fault("CopyBytes", source)) {
            WriteHalf(target, inner_.ReadText(source));
            return *error;
        }
        return inner_.CopyBytes(source, target);
    }
    WinError Delete(const std::string& path) override {
        if (auto error = Fault("Delete", path)) return *error;
        return inner_.Delete(path);
    }
    TextFileResult ReadText(const std::string& path) override {
        if (auto error = Fault("ReadText", path)) return {*error, {}};
        return inner_.ReadText(path);
    }
    WinError WriteText(const std::string& path, const std::string& text) override {
        if (auto error = Fault("WriteText", path)) {
            WriteHalf(path, {winerr::kSuccess, text});
            return *error;
        }
        return inner_.WriteText(path, text);
    }
    WinError FindFiles(const std::string& pattern, const FindVisitor& visit) override {
        if (auto error = Fault("FindFiles", pattern)) return *error;
        return inner_.FindFiles(pattern, visit);
    }
    TempPathResult GetTempPathText(uint32_t bufferLength) override {
        calls_.push_back({"GetTempPathText", {}});
        return inner_.GetTempPathText(bufferLength);
    }
    std::string GetCurrentFolder() override {
        calls_.push_back({"GetCurrentFolder", {}});
        return inner_.GetCurrentFolder();
    }
    WinError SetCurrentFolder(const std::string& path) override {
        if (auto error = Fault("SetCurrentFolder", path)) return *error;
        return inner_.SetCurrentFolder(path);
    }

  private:
    std::optional<WinError> Fault(const char* op, const std::string& path) {
        calls_.push_back({op, path});
        return hook_ ? hook_(calls_.back()) : std::nullopt;
    }

    bool Exists(const std::string& path) {
        return inner_.GetAttributes(path).error == winerr::kSuccess;
    }
    // What a write cut short leaves: the target created or truncated, with the
    // first half of the content (nothing when the content cannot be read).
    void WriteHalf(const std::string& target, const TextFileResult& content) {
        if (!partialWrites_ || content.error) return;
        inner_.WriteText(target, content.text.substr(0, content.text.size() / 2));
    }

    FileSystem& inner_;
    FaultHook hook_;
    bool partialWrites_ = false;
    std::vector<Call> calls_;
};

} // namespace qvl::fakes
