#pragma once
// Today's date on the user's clock.

namespace qvl {

struct CalendarDate {
    int year = 0, month = 0, day = 0;
};

class LocalCalendar {
  public:
    virtual ~LocalCalendar() = default;
    virtual CalendarDate Today() = 0;
};

} // namespace qvl
