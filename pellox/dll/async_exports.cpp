// The exports that start work on a worker thread, and those that set up and
// tear down the library state around them.
#include "Pellox.h"
#include "workers.h"

#include <new>

using namespace pellox::dll;

namespace {

bool initialised() {
    return LibraryState::instance().target() != nullptr;
}

int start_digest(Operation digest) {
    LibraryState& state = LibraryState::instance();
    if (!initialised()) return PELLOX_ERROR_NOT_INITIALISED;
    SharedBuffer buffer = state.loaded();
    if (!buffer) return PELLOX_ERROR_NO_BUFFER;
    std::unique_ptr<Worker> worker = make_digest_worker(digest, std::move(buffer));
    if (!worker) return PELLOX_ERROR_NOT_OPENED;
    state.set_operation(digest);
    return start_worker(std::move(worker));
}

} // namespace

extern "C" {

int PELLOX_CALL doInitDLL(HWND window) {
    if (!window) return PELLOX_ERROR_NOT_INITIALISED;
    LibraryState::instance().set_target(window, kInitialised);
    return 0;
}

int PELLOX_CALL doLoadFile(const char* path, int byteCount) {
    LibraryState& state = LibraryState::instance();
    if (!initialised()) return PELLOX_ERROR_NOT_INITIALISED;
    // A buffer left by an earlier load is released here rather than leaked.
    const std::uint64_t ticket = state.release_buffer(kLoading);
    if (byteCount < 0) return PELLOX_ERROR_NO_BUFFER;

    // Sized in size_t, so byte count + 6 cannot wrap around.
    const std::size_t count = static_cast<std::size_t>(byteCount);
    std::shared_ptr<FileBuffer> buffer(new (std::nothrow) FileBuffer);
    if (!buffer) return PELLOX_ERROR_NO_BUFFER;
    buffer->bytes.reset(new (std::nothrow) std::uint8_t[count + 6]);
    buffer->size = count;
    if (!buffer->bytes) return PELLOX_ERROR_NO_BUFFER;

    FileStream stream(path ? std::fopen(path, "rb") : nullptr);
    if (!stream) return PELLOX_ERROR_NOT_OPENED;
    std::unique_ptr<Worker> worker = make_load_worker(std::move(stream), std::move(buffer), ticket);
    if (!worker) return PELLOX_ERROR_NO_BUFFER;
    return start_worker(std::move(worker));
}

int PELLOX_CALL doCRC32(void) {
    return start_digest(kCrc32);
}
int PELLOX_CALL doMD5(void) {
    return start_digest(kMd5);
}
int PELLOX_CALL doSHA256(void) {
    return start_digest(kSha256);
}
int PELLOX_CALL doSHA512(void) {
    return start_digest(kSha512);
}
int PELLOX_CALL doWhirlpool(void) {
    return start_digest(kWhirlpool);
}

int PELLOX_CALL doReleaseBuffer(void) {
    LibraryState::instance().release_buffer(kBufferReleased);
    return 0;
}

int PELLOX_CALL doExitDLL(void) {
    LibraryState& state = LibraryState::instance();
    state.release_buffer(kClosed);
    state.set_target(nullptr, kClosed);
    return 0;
}

int PELLOX_CALL doThreadTest(HWND window, int delayMs) {
    // The delay sits in the operation-code field while the test runs.
    LibraryState::instance().set_target(window, delayMs);
    std::unique_ptr<Worker> worker = make_thread_test_worker(delayMs > 0 ? DWORD(delayMs) : 0);
    if (!worker) return 0;
    return start_worker(std::move(worker));
}

} // extern "C"
