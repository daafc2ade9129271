#include "workers.h"

#include "setup/platform/win32/win32_handle.h"

namespace pellox::dll {
namespace {

DWORD WINAPI run_worker(void* argument) {
    std::unique_ptr<Worker> worker(static_cast<Worker*>(argument));
    worker->run();
    return 0;
}

} // namespace

std::int32_t start_worker(std::unique_ptr<Worker> worker) {
    qvl::win32::KernelHandle thread(CreateThread(nullptr, 0, run_worker, worker.get(), 0, nullptr));
    if (!thread) return 0;
    worker.release(); // the thread owns it now
    // Kernel handles fit in 32 bits on 64-bit Windows too (they are sign-extended
    // when passed between 32- and 64-bit code), which is what lets the result
    // stay a 32-bit integer. The caller owns the handle from here.
    return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(thread.Release()));
}

void notify(std::int32_t code, const void* payload, std::uint32_t size) {
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(code);
    data.cbData = size;
    data.lpData = const_cast<void*>(payload);
    SendMessageW(LibraryState::instance().target(), WM_COPYDATA, 0,
                 reinterpret_cast<LPARAM>(&data));
}

} // namespace pellox::dll
