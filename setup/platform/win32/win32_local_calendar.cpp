/*
 * Returns today's local date as year, month and day from GetLocalTime.
 */
#include "setup/platform/win32/win32_local_calendar.h"

#include <windows.h>

namespace qvl::win32 {

CalendarDate Win32LocalCalendar::Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

} // namespace qvl::win32
