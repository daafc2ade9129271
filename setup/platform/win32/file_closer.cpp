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
    // A thread that cannot keep up (the machine is busy) is not waited for: the caller closes
    // the file itself.
    const bool queued = queue_.size() < kMostQueued && StartThread();
    if (queued) {
        queue_.push_back(std::move(file));
        ++open_;
    }
    ReleaseSRWLockExclusive(&lock_);
    if (queued) WakeConditionVariable(&queued_);
    // Otherwise the file closes here, as it leaves this scope.
}

void FileCloser::Settle() {
    AcquireSRWLockExclusive(&lock_);
    // What the thread has not taken yet is closed here, without waiting for the thread to be
    // given a turn; then only the close it is making is waited for.
    while (CloseNextQueued()) {
    }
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
        if (!CloseNextQueued()) break;
    }
    ReleaseSRWLockExclusive(&lock_);
}

bool FileCloser::CloseNextQueued() {
    if (queue_.empty()) return false;
    FileHandle file = std::move(queue_.front());
    queue_.pop_front();
    ReleaseSRWLockExclusive(&lock_);
    file.Reset();
    AcquireSRWLockExclusive(&lock_);
    if (--open_ == 0) WakeAllConditionVariable(&settled_);
    return true;
}

} // namespace qvl::win32
