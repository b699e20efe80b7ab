// CTime: a point in time in whole seconds since 1970 (UTC), with the nanoseconds that file
// times carry kept beside it so that copied file times stay exact.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstdint>

class PLATFORM_BASE_EXPORT CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t seconds, LONG nanoseconds = 0) : m_time(seconds), m_nsec(nanoseconds) {}
    // Local calendar time; an impossible date gives the time 0.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();

    std::int64_t GetTime() const { return m_time; }
    LONG GetNanoseconds() const { return m_nsec; }
    // Local calendar fields.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time && a.m_nsec == b.m_nsec; }
    friend bool operator<(const CTime& a, const CTime& b) { return a.m_time < b.m_time || (a.m_time == b.m_time && a.m_nsec < b.m_nsec); }
    friend bool operator<=(const CTime& a, const CTime& b) { return !(b < a); }

private:
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    Fields Local() const;

    std::int64_t m_time = 0;
    LONG m_nsec = 0;
};
