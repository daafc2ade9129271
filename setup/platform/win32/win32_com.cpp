/*
 * Starts a single-threaded COM apartment once per thread, through a thread_local object whose
 * destructor ends it when the thread exits.
 */
#include "setup/platform/win32/win32_com.h"

namespace qvl::win32 {

namespace {

class ThreadApartment {
  public:
    ThreadApartment() {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        owned_ = SUCCEEDED(result); // S_FALSE too: every success is matched by an uninitialise
        // RPC_E_CHANGED_MODE means COM already runs on this thread in another model: usable, but
        // not this object's to uninitialise.
        usable_ = owned_ || result == RPC_E_CHANGED_MODE;
    }
    ~ThreadApartment() {
        if (owned_) CoUninitialize();
    }
    ThreadApartment(const ThreadApartment&) = delete;
    ThreadApartment& operator=(const ThreadApartment&) = delete;
    bool Usable() const { return usable_; }

  private:
    bool owned_ = false;
    bool usable_ = false;
};

} // namespace

bool EnsureComOnThisThread() {
    thread_local ThreadApartment apartment;
    return apartment.Usable();
}

} // namespace qvl::win32
