/*
 * Fills SYSTEMTIME records from the realtime clock and works out the local offset from UTC.
 * GetLocalTime and GetSystemTime share Fill and differ only in the conversion it picks.
 */
#include "base/SystemTime.h"

#include <ctime>

namespace {

void Fill(SYSTEMTIME* out, bool local)
{
    if (out == nullptr)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    const time_t seconds = now.tv_sec;
    if ((local ? localtime_r(&seconds, &parts) : gmtime_r(&seconds, &parts)) == nullptr)
        parts = tm{};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out->wYear = static_cast<WORD>(parts.tm_year + 1900);
    out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out->wDay = static_cast<WORD>(parts.tm_mday);
    out->wHour = static_cast<WORD>(parts.tm_hour);
    out->wMinute = static_cast<WORD>(parts.tm_min);
    // A leap second shows as 59, as Windows shows it.
    out->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    out->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

} // namespace

void GetLocalTime(SYSTEMTIME* time)
{
    Fill(time, true);
}

void GetSystemTime(SYSTEMTIME* time)
{
    Fill(time, false);
}

LONG GetLocalTimeBias()
{
    const time_t seconds = time(nullptr);
    tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr)
        return 0;
    // tm_gmtoff counts seconds east of UTC, hence the sign change: 3600 gives -60 and -18000 gives
    // 300.
    return static_cast<LONG>(-parts.tm_gmtoff / 60);
}
