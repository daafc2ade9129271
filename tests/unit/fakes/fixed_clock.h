#pragma once
// A clock that always tells the time the test set.

#include "setup/platform/clock.h"

#include <string>

namespace qvl::fakes {

class FixedClock : public Clock {
  public:
    explicit FixedClock(std::string now = "13.12.2026 10:15:00") : now_(std::move(now)) {}
    void Set(std::string now) { now_ = std::move(now); }
    std::string NowText() override { return now_; }

  private:
    std::string now_;
};

} // namespace qvl::fakes
