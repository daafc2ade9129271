#pragma once

#include "notification_window.h"
#include "pellox_api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pellox::testing {

// A caller of the library: a window for the notifications, the exports, and
// files to load. The library keeps one state per process, so every test
// starts by closing whatever an earlier test left open.
class PelloxDll : public ::testing::Test {
  protected:
    static PelloxApi& api() {
        static PelloxApi instance;
        return instance;
    }

    void SetUp() override { api().doExitDLL(); }
    void TearDown() override { api().doExitDLL(); }

    void init() { ASSERT_EQ(api().doInitDLL(window_.handle()), 0); }

    // Expects the operation to have started and returns its notification.
    Notification completed(int started) { return completed(started, window_); }
    Notification completed(int started, NotificationWindow& receiver) {
        EXPECT_GT(started, 0) << "the export should return a worker's handle";
        std::optional<Notification> n = receiver.wait();
        finish_worker(started);
        if (!n) {
            ADD_FAILURE() << "no notification arrived";
            return {};
        }
        return *n;
    }

    // Loads the file and expects notification 103 with the given cbData.
    void load(const std::string& path, int count, DWORD expected_size = 0) {
        const Notification n = completed(api().doLoadFile(path.c_str(), count));
        EXPECT_EQ(n.code, 103u);
        EXPECT_EQ(n.size, expected_size);
        EXPECT_FALSE(n.has_data);
    }

    // A file of the given bytes in the temporary folder, removed after the test.
    std::string write_file(const std::vector<std::uint8_t>& bytes) {
        char folder[MAX_PATH], path[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "plx", 0, path);
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        files_.emplace_back(path);
        return path;
    }

    ~PelloxDll() override {
        for (const std::string& f : files_)
            DeleteFileA(f.c_str());
    }

    NotificationWindow window_;

  private:
    std::vector<std::string> files_;
};

} // namespace pellox::testing
