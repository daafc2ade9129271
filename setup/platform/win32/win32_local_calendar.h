#pragma once
// Today's date from GetLocalTime.

#include "setup/platform/local_calendar.h"

namespace qvl::win32 {

class Win32LocalCalendar final : public LocalCalendar {
  public:
    CalendarDate Today() override;
};

} // namespace qvl::win32
