#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

COleDateTime Day(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

// Pairs of dates around month ends, 29 February and year ends, with the completed age that
// dateutil's relativedelta gives them: years when at least one, else months, else days.
const char* const kOracle = R"(
import datetime, itertools
from dateutil.relativedelta import relativedelta
days = []
for y in (2011, 2012, 2013, 2015, 2016):
    for m, d in ((1, 1), (1, 31), (2, 28), (2, 29), (3, 1), (3, 31), (4, 30), (6, 15), (7, 20), (12, 31)):
        try:
            days.append(datetime.date(y, m, d))
        except ValueError:
            pass
for a, b in itertools.product(days, days):
    if b < a:
        continue
    r = relativedelta(b, a)
    if r.years >= 1:
        age, unit = r.years, 0
    elif r.years * 12 + r.months >= 1:
        age, unit = r.years * 12 + r.months, 1
    else:
        age, unit = (b - a).days, 2
    print('A', a.year, a.month, a.day, b.year, b.month, b.day, age, unit)
for a in days:
    for n in range(-12, 13):
        for kind, delta in (('M', relativedelta(months=n)), ('Y', relativedelta(years=n))):
            c = a + delta
            print(kind, a.year, a.month, a.day, n, c.year, c.month, c.day)
)";

} // namespace

TEST(VyxGFDate, AgesAndMovedDatesAgreeWithRelativedelta)
{
    const auto dir = brevanttest::Scratch("dates");
    brevanttest::WriteFile(dir / "oracle.py", kOracle);
    int status = 0;
    const std::string out = brevanttest::Run("/usr/bin/python3 " + (dir / "oracle.py").string(), &status);
    ASSERT_EQ(status, 0) << out;
    std::istringstream lines(out);
    std::string kind;
    int checked = 0;
    while (lines >> kind) {
        int y, m, d;
        lines >> y >> m >> d;
        if (kind == "A") {
            int y2, m2, d2, age, unit;
            lines >> y2 >> m2 >> d2 >> age >> unit;
            int got = -1;
            Vyx_AGEUNIT gotUnit = Vyx_AGE_YEAR;
            ASSERT_EQ(VyxGF::CalcAgeEx(Day(y, m, d), Day(y2, m2, d2), got, gotUnit, 1), 1);
            EXPECT_EQ(got, age) << y << "-" << m << "-" << d << " to " << y2 << "-" << m2 << "-" << d2;
            EXPECT_EQ(static_cast<int>(gotUnit), unit) << y << "-" << m << "-" << d << " to " << y2 << "-" << m2 << "-" << d2;
        } else {
            int n, y2, m2, d2;
            lines >> n >> y2 >> m2 >> d2;
            const COleDateTime moved = kind == "M" ? VyxGF::CalcDate_Month(Day(y, m, d), n) : VyxGF::CalcDate_Year(Day(y, m, d), n);
            EXPECT_EQ(moved, Day(y2, m2, d2)) << kind << " " << y << "-" << m << "-" << d << " by " << n;
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(VyxGFDate, TheAgeTable)
{
    const struct {
        int by, bm, bd, ry, rm, rd, flag, age;
        Vyx_AGEUNIT unit;
    } cases[] = {
        {2010, 3, 15, 2015, 3, 15, 1, 5, Vyx_AGE_YEAR},   {2010, 3, 15, 2015, 3, 14, 1, 4, Vyx_AGE_YEAR},
        {2010, 3, 15, 2015, 3, 14, 0, 6, Vyx_AGE_YEAR},   {2015, 1, 10, 2015, 4, 20, 0, 1, Vyx_AGE_YEAR},
        {2015, 1, 10, 2015, 4, 20, 1, 3, Vyx_AGE_MONTH},  {2015, 1, 20, 2015, 4, 10, 1, 2, Vyx_AGE_MONTH},
        {2015, 4, 1, 2015, 4, 20, 1, 19, Vyx_AGE_DAY},    {2015, 3, 25, 2015, 4, 10, 1, 16, Vyx_AGE_DAY},
        {2014, 7, 20, 2015, 5, 25, 1, 10, Vyx_AGE_MONTH}, {2013, 7, 20, 2015, 5, 25, 1, 1, Vyx_AGE_YEAR},
        {2013, 5, 20, 2015, 5, 10, 1, 1, Vyx_AGE_YEAR},   {2014, 12, 31, 2015, 1, 1, 0, 2, Vyx_AGE_YEAR},
        {2014, 12, 31, 2015, 1, 1, 1, 1, Vyx_AGE_DAY},
    };
    for (const auto& c : cases) {
        int age = -1;
        Vyx_AGEUNIT unit = Vyx_AGE_DAY;
        EXPECT_EQ(VyxGF::CalcAgeEx(Day(c.by, c.bm, c.bd), Day(c.ry, c.rm, c.rd), age, unit, c.flag), 1);
        EXPECT_EQ(age, c.age) << c.by << "-" << c.bm << "-" << c.bd << " to " << c.ry << "-" << c.rm << "-" << c.rd;
        EXPECT_EQ(unit, c.unit) << c.by << "-" << c.bm << "-" << c.bd << " to " << c.ry << "-" << c.rm << "-" << c.rd;
    }
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    int age = 9;
    Vyx_AGEUNIT unit = Vyx_AGE_DAY;
    EXPECT_EQ(VyxGF::CalcAgeEx(bad, Day(2015, 1, 1), age, unit, 1), 0);
    EXPECT_EQ(age, 0);
    EXPECT_EQ(unit, Vyx_AGE_YEAR);
}

TEST(VyxGFDate, CompactTextsAndMovedDays)
{
    EXPECT_EQ(VyxGF::DateFromString(L"20090501", 0), COleDateTime(2009, 5, 1, 0, 0, 0));
    EXPECT_EQ(VyxGF::DateFromString(L"2009-05-01", 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(VyxGF::DateFromString(L"200905", 0).GetStatus(), COleDateTime::null);
    EXPECT_EQ(VyxGF::DateFromString(L"20090501", 1).GetStatus(), COleDateTime::null);
    EXPECT_EQ(VyxGF::DateFromString(L"20090501123045", 1), COleDateTime(2009, 5, 1, 12, 30, 45));
    const COleDateTime t(2009, 5, 1, 10, 20, 30);
    EXPECT_EQ(VyxGF::StringFromDate(t, L" ", 0), CString(L"20090501"));
    EXPECT_EQ(VyxGF::StringFromDate(t, nullptr, 1), CString(L"20090501102030"));
    EXPECT_EQ(VyxGF::StringFromDate(t, L"%d.%m.%Y", 0), CString(L"01.05.2009"));
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    EXPECT_EQ(VyxGF::StringFromDate(null, nullptr, 0), CString(L""));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(VyxGF::StringFromDate(invalid, nullptr, 0), CString(L"Invalid DateTime"));
    EXPECT_EQ(VyxGF::CalcDate_Day(t, 31), COleDateTime(2009, 6, 1, 10, 20, 30));
    EXPECT_EQ(VyxGF::CalcDate_Day(t, -121), COleDateTime(2008, 12, 31, 10, 20, 30));
    EXPECT_EQ(VyxGF::CalcDate_Month(Day(2012, 1, 31), 1), Day(2012, 2, 29));
    EXPECT_EQ(VyxGF::CalcDate_Month(Day(2013, 11, 15), 3), Day(2014, 2, 15));
    EXPECT_EQ(VyxGF::CalcDate_Month(Day(2013, 2, 15), -2), Day(2012, 12, 15));
    EXPECT_EQ(VyxGF::CalcDate_Year(Day(2012, 2, 29), 1), Day(2013, 2, 28));
    EXPECT_EQ(VyxGF::CalcDate_Year(Day(2012, 2, 29), 4), Day(2016, 2, 29));
    EXPECT_NE(VyxGF::CalcDate_Month(invalid, 1).GetStatus(), COleDateTime::valid);
}

TEST(VyxGFDate, BirthRangesOfAnAge)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime from, to;
    VyxGF::CalcBirth(40, from, to, 0);
    EXPECT_EQ(from, COleDateTime(now.GetYear() - 39, 1, 1, 1, 1, 1));
    EXPECT_EQ(to, COleDateTime(now.GetYear() - 39, 12, 31, 1, 1, 1));
    VyxGF::CalcBirth(40, from, to, 1);
    // Whoever was born in the range is 40 today by completed years; a day either side is not.
    // The range's ends carry the time 01:01:01, so ages are taken at noon: shortly after
    // midnight the first and last days of the range are not yet whole.
    const COleDateTime noon(now.GetYear(), now.GetMonth(), now.GetDay(), 12, 0, 0);
    int age = 0;
    Vyx_AGEUNIT unit = Vyx_AGE_DAY;
    VyxGF::CalcAgeEx(from, noon, age, unit, 1);
    EXPECT_EQ(age, 40);
    VyxGF::CalcAgeEx(to, noon, age, unit, 1);
    EXPECT_EQ(age, 40);
    VyxGF::CalcAgeEx(VyxGF::CalcDate_Day(from, -1), noon, age, unit, 1);
    EXPECT_EQ(age, 41);
    VyxGF::CalcAgeEx(VyxGF::CalcDate_Day(to, 1), noon, age, unit, 1);
    EXPECT_EQ(age, 39);
    EXPECT_EQ(VyxGF::CalcAge(VyxGF::CalcDate_Year(now, -12), 1), 12);
}
