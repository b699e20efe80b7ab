/*
 * Converts between stored UTC seconds and local calendar fields by the C library's time zone
 * rules. Each getter runs the whole conversion again through Local.
 */
#include "base/Time.h"

#include <ctime>

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value leaves mktime to work out whether daylight saving applies at that local
    // time.
    t.tm_isdst = -1;
    const std::time_t v = std::mktime(&t);
    m_time = v == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(v);
}

CTime CTime::GetCurrentTime()
{
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return CTime(static_cast<std::int64_t>(now.tv_sec), static_cast<LONG>(now.tv_nsec));
}

CTime::Fields CTime::Local() const
{
    const std::time_t v = static_cast<std::time_t>(m_time);
    std::tm t{};
    localtime_r(&v, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

int CTime::GetYear() const { return Local().year; }
int CTime::GetMonth() const { return Local().month; }
int CTime::GetDay() const { return Local().day; }
int CTime::GetHour() const { return Local().hour; }
int CTime::GetMinute() const { return Local().minute; }
int CTime::GetSecond() const { return Local().second; }
