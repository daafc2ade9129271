#include "setup/platform/win32/file_closer.h"

#include <utility>

namespace qvl::win32 {

FileCloser::~FileCloser() {
    if (!thread_) return;
    AcquireSRWLockExclusive(&lock_);
    stopping_ = true;
    ReleaseSRWLockExclusive(&lock_);
    WakeConditionVariable(&queued_);
    WaitForSingleObject(thread_.Get(), INFINITE);
}

bool FileCloser::StartThread() {
    if (thread_) return true;
    if (threadFailed_) return false;
    thread_.Reset(
        CreateThread(nullptr, 64 * 1024, Run, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    threadFailed_ = !thread_;
    return !threadFailed_;
}

void FileCloser::Close(FileHandle file) {
    if (!file) return;
    AcquireSRWLockExclusive(&lock_);
    const bool threaded = StartThread();
    if (threaded) {
        queue_.push_back(std::move(file));
        ++open_;
    }
    ReleaseSRWLockExclusive(&lock_);
    if (threaded) WakeConditionVariable(&queued_);
    // Without a thread the file closes here, as it leaves this scope.
}

void FileCloser::Settle() {
    AcquireSRWLockExclusive(&lock_);
    while (open_ != 0)
        SleepConditionVariableSRW(&settled_, &lock_, INFINITE, 0);
    ReleaseSRWLockExclusive(&lock_);
}

DWORD WINAPI FileCloser::Run(void* self) {
    static_cast<FileCloser*>(self)->CloseQueued();
    return 0;
}

void FileCloser::CloseQueued() {
    AcquireSRWLockExclusive(&lock_);
    for (;;) {
        while (queue_.empty() && !stopping_)
            SleepConditionVariableSRW(&queued_, &lock_, INFINITE, 0);
        if (queue_.empty()) break;
        FileHandle file = std::move(queue_.front());
        queue_.pop_front();
        ReleaseSRWLockExclusive(&lock_);
        file.Reset();
        AcquireSRWLockExclusive(&lock_);
        if (--open_ == 0) WakeAllConditionVariable(&settled_);
    }
    ReleaseSRWLockExclusive(&lock_);
}

} // namespace qvl::win32
