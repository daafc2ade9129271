#pragma once
// Small test doubles for the services an install run needs besides the file
// system and the registry: redirection switches, the program's resources, a
// private folder maker, shell notifications and an observer that records
// what the install told the window.

#include "setup/base/report.h"
#include "setup/engine/install_observer.h"
#include "setup/platform/file_system.h"
#include "setup/platform/private_folder.h"
#include "setup/platform/program_resources.h"
#include "setup/platform/redirection.h"
#include "setup/platform/shell_notify.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvl::fakes {

class FakeRedirection : public FsRedirection {
  public:
    bool disableWorks = true, revertWorks = true;
    bool redirectionOff = false;
    std::vector<std::string> calls;

    WinError DisableFsRedirection() override {
        calls.push_back("Disable");
        if (disableWorks) redirectionOff = true;
        return disableWorks ? winerr::kSuccess : winerr::kAccessDenied;
    }
    WinError RevertFsRedirection() override {
        calls.push_back("Revert");
        if (revertWorks) redirectionOff = false;
        return revertWorks ? winerr::kSuccess : winerr::kAccessDenied;
    }
};

class FakeProgramResources : public ProgramResources {
  public:
    std::map<int, std::vector<uint8_t>> resources;
    std::optional<std::vector<uint8_t>> RawData(int number) override {
        auto found = resources.find(number);
        if (found == resources.end()) return std::nullopt;
        return found->second;
    }
};

// Folders named run1, run2 ... inside the parent, made through the file system
// so that they show up (and can fail) like any other folder.
class FakePrivateFolders : public PrivateFolders {
  public:
    explicit FakePrivateFolders(FileSystem& files) : files_(files) {}
    PrivateFolderResult CreatePrivateFolder(const std::string& parent) override {
        for (;;) {
            std::string path = parent + "\\run" + std::to_string(++counter_);
            WinError error = files_.CreateFolder(path);
            if (error == winerr::kAlreadyExists) continue;
            if (error) return {error, {}};
            return {winerr::kSuccess, path};
        }
    }

  private:
    FileSystem& files_;
    int counter_ = 0;
};

class FakeShellNotify : public ShellNotify {
  public:
    int associationChanges = 0;
    void AssociationsChanged() override { ++associationChanges; }
};

// Records the observer calls in order: "progress", "pump", and "notice:<text
// or message number>". cancelAfterPumps > 0 asks to cancel from that pump on.
class RecordingObserver : public InstallObserver {
  public:
    std::vector<std::string> events;
    std::vector<Report> notices;
    int progressSteps = 0;
    int pumps = 0;
    int cancelAfterPumps = 0;
    std::function<void()> onProgress; // lets a test look at the run at each step

    void UpdateProgress() override {
        ++progressSteps;
        events.push_back("progress");
        if (onProgress) onProgress();
    }
    void PumpEvents() override {
        ++pumps;
        events.push_back("pump");
    }
    bool CancelRequested() override { return cancelAfterPumps > 0 && pumps >= cancelAfterPumps; }
    void ShowNotice(const Report& report) override {
        notices.push_back(report);
        events.push_back("notice:" + (report.messageNumber > 0
                                          ? std::to_string(report.messageNumber)
                                          : report.text));
    }
};

} // namespace qvl::fakes
