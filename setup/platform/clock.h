#pragma once
// The current date and time as the user reads them, for the installation log.

#include <string>

namespace qvl {

class Clock {
  public:
    virtual ~Clock() = default;

    // The user's general date format: the short date, a space, the long time.
    virtual std::string NowText() = 0;
};

} // namespace qvl
