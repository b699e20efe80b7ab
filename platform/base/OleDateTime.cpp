#include "base/OleDateTime.h"

#include "base/Exception.h"

#include <cmath>
#include <ctime>
#include <cwchar>

namespace {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1 January 1970 to the OLE epoch, 30 December 1899.
constexpr std::int64_t kEpochDays = -25569;

struct DateParts {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The day count as a point on a straight time line (before the epoch the stored fraction
// counts forward from a negative day).
double LinearFromDate(DATE value)
{
    if (value >= 0.0)
        return value;
    const double day = std::trunc(value);
    return day - (value - day);
}

DATE DateFromLinear(double linear)
{
    if (linear >= 0.0)
        return linear;
    const double day = std::floor(linear);
    const double fraction = linear - day;
    return fraction == 0.0 ? day : day - fraction;
}

bool SplitDate(DATE value, DateParts& parts)
{
    const double linear = LinearFromDate(value);
    if (!std::isfinite(linear))
        return false;
    const double secondsValue = std::round(linear * kSecondsPerDay);
    // Outside the years the type covers; also keeps the conversion below in range.
    if (secondsValue < -657435.0 * kSecondsPerDay || secondsValue > 2958466.0 * kSecondsPerDay)
        return false;
    const auto seconds = static_cast<std::int64_t>(secondsValue);
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const std::int64_t unixDays = days + kEpochDays;
    CivilFromDays(unixDays, parts.year, parts.month, parts.day);
    if (parts.year < kMinYear || parts.year > kMaxYear)
        return false;
    parts.hour = static_cast<int>(rest / 3600);
    parts.minute = static_cast<int>(rest / 60 % 60);
    parts.second = static_cast<int>(rest % 60);
    // 1 January 1970 was a Thursday (4, counting Sunday as 0).
    parts.dayOfWeek = static_cast<int>(((unixDays % 7) + 11) % 7);
    parts.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(parts.year, 1, 1)) + 1;
    return true;
}

int FieldOf(const COleDateTime& value, int DateParts::*field)
{
    DateParts parts{};
    if (value.GetStatus() != COleDateTime::valid || !SplitDate(value.m_dt, parts))
        return AFX_OLE_DATETIME_ERROR;
    return parts.*field;
}

} // namespace

COleDateTime COleDateTime::GetCurrentTime()
{
    return COleDateTime(static_cast<__time64_t>(std::time(nullptr)));
}

COleDateTime::COleDateTime(__time64_t seconds)
{
    *this = seconds;
}

COleDateTime::COleDateTime(const SYSTEMTIME& time)
{
    *this = time;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime& COleDateTime::operator=(DATE value)
{
    m_dt = value;
    m_status = valid;
    return *this;
}

COleDateTime& COleDateTime::operator=(__time64_t seconds)
{
    const time_t converted = static_cast<time_t>(seconds);
    tm parts{};
    if (static_cast<__time64_t>(converted) != seconds || localtime_r(&converted, &parts) == nullptr) {
        m_dt = 0.0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                parts.tm_min, parts.tm_sec > 59 ? 59 : parts.tm_sec);
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    return *this;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const bool ok = year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
                    day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                    minute <= 59 && second >= 0 && second <= 59;
    if (!ok) {
        m_dt = 0.0;
        m_status = invalid;
        return m_status;
    }
    const std::int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
    const double linear = static_cast<double>(days) +
                          static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    m_dt = DateFromLinear(linear);
    m_status = valid;
    return m_status;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    DateParts parts{};
    if (m_status != valid || !SplitDate(m_dt, parts))
        return false;
    time.wYear = static_cast<WORD>(parts.year);
    time.wMonth = static_cast<WORD>(parts.month);
    time.wDayOfWeek = static_cast<WORD>(parts.dayOfWeek);
    time.wDay = static_cast<WORD>(parts.day);
    time.wHour = static_cast<WORD>(parts.hour);
    time.wMinute = static_cast<WORD>(parts.minute);
    time.wSecond = static_cast<WORD>(parts.second);
    time.wMilliseconds = 0;
    return true;
}

int COleDateTime::GetYear() const { return FieldOf(*this, &DateParts::year); }
int COleDateTime::GetMonth() const { return FieldOf(*this, &DateParts::month); }
int COleDateTime::GetDay() const { return FieldOf(*this, &DateParts::day); }
int COleDateTime::GetHour() const { return FieldOf(*this, &DateParts::hour); }
int COleDateTime::GetMinute() const { return FieldOf(*this, &DateParts::minute); }
int COleDateTime::GetSecond() const { return FieldOf(*this, &DateParts::second); }

int COleDateTime::GetDayOfWeek() const
{
    const int day = FieldOf(*this, &DateParts::dayOfWeek);
    return day < 0 ? day : day + 1;
}

int COleDateTime::GetDayOfYear() const { return FieldOf(*this, &DateParts::dayOfYear); }

CString COleDateTime::Format(LPCWSTR format) const
{
    if (format == nullptr)
        throw CInvalidArgException();
    if (m_status == null)
        return CString();
    DateParts parts{};
    if (m_status != valid || !SplitDate(m_dt, parts))
        return CString(L"Invalid DateTime");
    tm fields{};
    fields.tm_year = parts.year - 1900;
    fields.tm_mon = parts.month - 1;
    fields.tm_mday = parts.day;
    fields.tm_hour = parts.hour;
    fields.tm_min = parts.minute;
    fields.tm_sec = parts.second;
    fields.tm_wday = parts.dayOfWeek;
    fields.tm_yday = parts.dayOfYear - 1;
    fields.tm_isdst = -1;
    wchar_t buffer[256];
    const size_t length = std::wcsftime(buffer, 256, format, &fields);
    return CString(buffer, static_cast<int>(length));
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    if (m_status == valid && other.m_status == valid)
        return m_dt == other.m_dt;
    return m_status == null && other.m_status == null;
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    return m_status == valid && other.m_status == valid && LinearFromDate(m_dt) < LinearFromDate(other.m_dt);
}

bool COleDateTime::operator>(const COleDateTime& other) const
{
    return m_status == valid && other.m_status == valid && LinearFromDate(m_dt) > LinearFromDate(other.m_dt);
}

bool COleDateTime::operator<=(const COleDateTime& other) const
{
    return *this < other || *this == other;
}

bool COleDateTime::operator>=(const COleDateTime& other) const
{
    return *this > other || *this == other;
}
