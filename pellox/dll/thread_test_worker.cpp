#include "workers.h"

#include <new>

namespace pellox::dll {
namespace {

// Proves the message path: waits, then sends a fixed payload.
class ThreadTestWorker final : public Worker {
  public:
    explicit ThreadTestWorker(DWORD delay_ms) : delay_ms_(delay_ms) {}

    void run() override {
        Sleep(delay_ms_);
        static const char kPayload[19] = "hello world !!!"; // 15 characters, then zeros
        notify(kThreadTest, kPayload, sizeof kPayload);
    }

  private:
    DWORD delay_ms_;
};

} // namespace

std::unique_ptr<Worker> make_thread_test_worker(DWORD delay_ms) {
    return std::unique_ptr<Worker>(new (std::nothrow) ThreadTestWorker(delay_ms));
}

} // namespace pellox::dll
