// An OLE date-time: a day count as a double, 0.0 being 30 December 1899 00:00, the fraction
// the time of day, and a status. Days before the epoch count down while the fraction still
// counts forward (-1.25 is 29 December 1899 06:00), as OLE automation stores dates.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdint>

using DATE = double;
using __time64_t = std::int64_t;

class PLATFORM_BASE_EXPORT COleDateTime {
public:
    // The day 0.0 stands for, which a time alone is set on.
    static constexpr int kEpochYear = 1899;
    static constexpr int kEpochMonth = 12;
    static constexpr int kEpochDay = 30;

    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // The current local date and time.
    static COleDateTime GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE value) : m_dt(value) {}
    // The local date and time of seconds since 1 January 1970 UTC; invalid when the
    // conversion fails.
    explicit COleDateTime(__time64_t seconds);
    explicit COleDateTime(const SYSTEMTIME& time);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    COleDateTime& operator=(DATE value);
    COleDateTime& operator=(__time64_t seconds);
    COleDateTime& operator=(const SYSTEMTIME& time);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 when the fields make a date of years 100 to 9999; otherwise the value is invalid.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second)
    {
        return SetDateTime(kEpochYear, kEpochMonth, kEpochDay, hour, minute, second);
    }

    // False for a value that is not valid or lies outside the years 100 to 9999.
    bool GetAsSystemTime(SYSTEMTIME& time) const;
    // The fields of a valid value; -1 (AFX_OLE_DATETIME_ERROR) otherwise. Day of week 1 is Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;

    // strftime codes into a buffer of 256 characters: empty for a null value, "Invalid
    // DateTime" for one that is not valid. A null format throws CInvalidArgException.
    CString Format(LPCWSTR format) const;

    // Equal when both are valid with the same day count or both are null.
    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    // Earlier or later on the time line; false unless both are valid.
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const;
    bool operator>=(const COleDateTime& other) const;

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

constexpr int AFX_OLE_DATETIME_ERROR = -1;
