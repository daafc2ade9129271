/*
 * Formats the local time for the clock, keeping the text for the rest of the same second.
 */
#include "setup/platform/win32/win32_engine_services.h"

#include <windows.h>

namespace qvl::win32 {

namespace {

std::string Formatted(int length, const char* buffer) {
    // The length the format calls return counts the closing null, so one is taken off; 0 means the
    // call failed and gives empty text.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

} // namespace

std::string Win32Clock::NowText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Each multiplier exceeds its field's range (13 for months 1 to 12, 32 for days up to 31), so
    // distinct seconds give distinct numbers; the initial ~0 of cachedSecond_ matches none.
    unsigned long long second =
        ((((now.wYear * 13ull + now.wMonth) * 32 + now.wDay) * 24 + now.wHour) * 60 + now.wMinute) *
            60 +
        now.wSecond;
    if (second == cachedSecond_) return cachedText_;
    char date[128];
    char time[128];
    int dateLength =
        GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
    int timeLength = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof time);
    cachedText_ = Formatted(dateLength, date) + " " + Formatted(timeLength, time);
    cachedSecond_ = second;
    return cachedText_;
}

} // namespace qvl::win32
