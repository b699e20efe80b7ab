// Dates and ages of VyxGF.
#include "common/VyxGF.h"

#include <algorithm>
#include <cmath>

namespace vyxgfdate_detail {

struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

Fields FieldsOf(const COleDateTime& d)
{
    if (d.GetStatus() != COleDateTime::valid)
        return {};
    return {d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond()};
}

COleDateTime Make(int y, int m, int d, int h, int mi, int s)
{
    COleDateTime out;
    out.SetDateTime(y, m, d, h, mi, s);
    return out;
}

COleDateTime Make(const Fields& f)
{
    return Make(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Days since 1 January 1970 of a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

long long SecondsOf(const Fields& f)
{
    return DaysFromCivil(f.year, f.month, f.day) * 86400LL + f.hour * 3600LL + f.minute * 60LL + f.second;
}

Fields AddMonths(Fields f, int months)
{
    const int total = f.year * 12 + (f.month - 1) + months;
    f.year = total / 12;
    f.month = total % 12 + 1;
    f.day = std::min(f.day, DaysInMonth(f.year, f.month));
    return f;
}

} // namespace vyxgfdate_detail

COleDateTime VyxGF::DateFromString(CString text, int withTime)
{
    COleDateTime out;
    out.SetStatus(COleDateTime::null);
    if (text.GetLength() < (withTime ? 14 : 8))
        return out;
    const auto part = [&](int from, int count) { return StringToInt(text.Mid(from, count)); };
    const int hour = withTime ? part(8, 2) : 0;
    const int minute = withTime ? part(10, 2) : 0;
    const int second = withTime ? part(12, 2) : 0;
    out.SetDateTime(part(0, 4), part(4, 2), part(6, 2), hour, minute, second);
    return out;
}

CString VyxGF::StringFromDate(COleDateTime date, LPCTSTR format, int withTime)
{
    const wchar_t* f = IsEmpty(format) ? (withTime ? L"%Y%m%d%H%M%S" : L"%Y%m%d") : format;
    return date.Format(f);
}

COleDateTime VyxGF::CalcDate_Day(const COleDateTime& date, int days)
{
    namespace d = vyxgfdate_detail;
    const d::Fields f = d::FieldsOf(date);
    if (f.year < 0)
        return d::Make(f);
    int y = 0, m = 0, day = 0;
    d::CivilFromDays(d::DaysFromCivil(f.year, f.month, f.day) + days, y, m, day);
    return d::Make(y, m, day, f.hour, f.minute, f.second);
}

COleDateTime VyxGF::CalcDate_Month(const COleDateTime& date, int months)
{
    namespace d = vyxgfdate_detail;
    d::Fields f = d::FieldsOf(date);
    if (f.year < 0)
        return d::Make(f);
    int m = f.month + months;
    if (m < 1) {
        m += 12;
        --f.year;
    } else if (m > 12) {
        m -= 12;
        ++f.year;
    }
    f.month = m;
    const int last = d::DaysInMonth(f.year, m);
    if (f.day > last)
        f.day = last;
    return d::Make(f);
}

COleDateTime VyxGF::CalcDate_Year(const COleDateTime& date, int years)
{
    namespace d = vyxgfdate_detail;
    d::Fields f = d::FieldsOf(date);
    if (f.year < 0)
        return d::Make(f);
    f.year += years;
    if (f.month == 2 && f.day == 29 && !d::IsLeap(f.year))
        f.day = 28;
    return d::Make(f);
}

int VyxGF::CalcAgeEx(const COleDateTime& birth, const COleDateTime& reference, int& age, Vyx_AGEUNIT& unit,
                     int completedYears)
{
    namespace d = vyxgfdate_detail;
    age = 0;
    unit = Vyx_AGE_YEAR;
    const d::Fields a = d::FieldsOf(birth);
    const d::Fields b = d::FieldsOf(reference);
    if (a.year < 0 || b.year < 0)
        return 0;
    const long long seconds = d::SecondsOf(b) - d::SecondsOf(a);
    const int span = static_cast<int>(seconds / 86400);  // toward zero
    const int dy = b.year - a.year;
    const int dm = b.month - a.month;
    const int dd = b.day - a.day;
    if (completedYears) {
        // Completed months are the most whole months that, added to the birth (a month end
        // held at the shorter month's end), do not pass the reference; then completed years
        // when there is at least one, else completed months, else days.
        int months = dy * 12 + dm;
        while (months > 0 && d::SecondsOf(d::AddMonths(a, months)) > d::SecondsOf(b))
            --months;
        if (months >= 12) {
            age = months / 12;
            unit = Vyx_AGE_YEAR;
        } else if (months >= 1) {
            age = months;
            unit = Vyx_AGE_MONTH;
        } else {
            age = span;
            unit = Vyx_AGE_DAY;
        }
        return 1;
    }
    // The calendar-year count: one in the year of birth.
    const int years = dy + 1;
    if (years > 1) {
        age = years;
        unit = Vyx_AGE_YEAR;
        return 1;
    }
    int m = dm;
    if (years == 1) {
        if (dm >= 0 && !(dm == 0 && dd < 0)) {
            age = 1;
            unit = Vyx_AGE_YEAR;
            return 1;
        }
        if (dm < 0)
            m = dm + 12;
    }
    const bool days = (years == 1 && dm == 0 && dd < 0) || m == 0 || (m == 1 && dd < 0);
    if (days) {
        age = span;
        unit = Vyx_AGE_DAY;
    } else if (m < 0) {
        age = m + 12;
        unit = Vyx_AGE_MONTH;
    } else {
        age = m;
        unit = Vyx_AGE_MONTH;
    }
    return 1;
}

int VyxGF::CalcAge(const COleDateTime& birth, int completedYears)
{
    int age = 0;
    Vyx_AGEUNIT unit = Vyx_AGE_YEAR;
    if (!CalcAgeEx(birth, COleDateTime::GetCurrentTime(), age, unit, completedYears) || unit != Vyx_AGE_YEAR)
        return 0;
    return age;
}

void VyxGF::CalcBirth(int age, COleDateTime& from, COleDateTime& to, int completedYears)
{
    namespace d = vyxgfdate_detail;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int Y = now.GetYear();
    const int M = now.GetMonth();
    const int D = now.GetDay();
    const int y = Y - age + 1;
    if (!completedYears) {
        from = d::Make(y, 1, 1, 1, 1, 1);
        to = d::Make(y, 12, 31, 1, 1, 1);
        return;
    }
    // 29 February in a year without it stands for 28 February.
    const auto clamp = [&](int year) { return D > d::DaysInMonth(year, M) ? d::DaysInMonth(year, M) : D; };
    to = d::Make(y - 1, M, clamp(y - 1), 1, 1, 1);
    int fy = 0, fm = 0, fd = 0;
    d::CivilFromDays(d::DaysFromCivil(y - 2, M, clamp(y - 2)) + 1, fy, fm, fd);
    from = d::Make(fy, fm, fd, 1, 1, 1);
}
