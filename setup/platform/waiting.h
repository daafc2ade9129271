#pragma once
// Pauses that keep this program's windows responsive, and the test whether
// another program still holds a named mutex.

#include <cstdint>
#include <string>

namespace qvl {

class Waiting {
  public:
    virtual ~Waiting() = default;
    // Waits, letting window events run meanwhile.
    virtual void Pause(uint32_t milliseconds) = 0;
    // True when a mutex of that name exists (some process still holds it).
    virtual bool MutexInUse(const std::string& name) = 0;
};

} // namespace qvl
