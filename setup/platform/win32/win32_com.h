#pragma once
// COM for the calling thread, started the first time a service needs it and ended when the
// thread ends.

#include <objbase.h>

namespace qvl::win32 {

// True when COM can be used on this thread (also when the thread had it started in another
// apartment model by someone else).
bool EnsureComOnThisThread();

// Releases a COM interface on every way out.
template <typename Interface> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    // For the calls that hand out an interface.
    void** Out() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

  private:
    Interface* pointer_ = nullptr;
};

} // namespace qvl::win32
