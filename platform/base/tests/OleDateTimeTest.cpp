/*
 * Checks date values held as a count of days against Python's datetime, which serves as the
 * independent reference. A test writes a script that prints one line for each date, runs it, and
 * reads the lines back in the same order as its own table. The remaining tests cover fields
 * outside the calendar, the null and invalid states, and seconds since 1970. Python must be
 * installed at the path used here.
 */
#include "base/Exception.h"
#include "base/OleDateTime.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string NarrowText(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// Day counts and fields of instants as Python's datetime sees them, one line each.
std::string PythonDates(const std::string& script)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "oledatetime";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "dates.py") << script;
    std::string output;
    // A failing script is recorded with its output but doesn't stop the test; the caller's check
    // for a line to read does that.
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(dir / "dates.py"), &output), 0) << output;
    return output;
}

} // namespace

TEST(OleDateTime, DayCountsAndFieldsAgreeWithPython)
{
    // The table holds day zero itself, a time before it, both ends of the covered years and a leap
    // day.
    const int dates[][6] = {{1899, 12, 30, 0, 0, 0}, {1899, 12, 29, 6, 0, 0}, {1900, 3, 1, 12, 0, 0},
                            {100, 1, 1, 0, 0, 0},    {1752, 9, 14, 23, 59, 59}, {2000, 2, 29, 18, 30, 15},
                            {2024, 12, 31, 1, 2, 3},  {9999, 12, 31, 23, 59, 59}};
    // Below zero the whole days count backwards, but the time of day is still added to the size of
    // the number. 1899-12-29 06:00 is l = -0.75 and d = -1, which gives -1 - 0.25 = -1.25.
    std::string script = "import datetime, math\nE = datetime.datetime(1899, 12, 30)\n"
                         "def date(x):\n"
                         "    l = (x - E).total_seconds() / 86400.0\n"
                         "    d = math.floor(l)\n"
                         "    return l if l >= 0 or l == d else d - (l - d)\n";
    for (const auto& d : dates) {
        std::ostringstream call;
        // isoweekday runs from Monday 1 to Sunday 7; the remainder plus 1 turns that into Sunday 1
        // to Saturday 7, the numbering GetDayOfWeek is held to.
        call << "x = datetime.datetime(" << d[0] << "," << d[1] << "," << d[2] << "," << d[3] << "," << d[4] << ","
             << d[5] << ")\nprint(repr(date(x)), x.isoweekday() % 7 + 1, x.timetuple().tm_yday, "
             << "x.strftime('%A %d %B, %H:%M:%S'))\n";
        script += call.str();
    }
    std::istringstream lines(PythonDates(script));
    for (const auto& d : dates) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        double days = 0;
        int dayOfWeek = 0, dayOfYear = 0;
        fields >> days >> dayOfWeek >> dayOfYear;
        std::string text;
        // The text contains blanks, so it is read as the rest of the line once the blank before it
        // is skipped.
        std::getline(fields >> std::ws, text);

        const COleDateTime value(d[0], d[1], d[2], d[3], d[4], d[5]);
        SCOPED_TRACE(line);
        ASSERT_EQ(value.GetStatus(), COleDateTime::valid);
        // 1e-9 of a day is less than a tenth of a millisecond.
        EXPECT_NEAR(value.m_dt, days, 1e-9);
        EXPECT_EQ(value.GetDayOfWeek(), dayOfWeek);
        EXPECT_EQ(value.GetDayOfYear(), dayOfYear);
        EXPECT_EQ(NarrowText(value.Format(L"%A %d %B, %H:%M:%S")), text);
        // and back from the day count
        const COleDateTime back(value.m_dt);
        // A second is about 0.0000116 of a day and has no exact binary form, so the way back has
        // to round: cutting off could turn 15 seconds into 14.
        EXPECT_EQ(back.GetYear(), d[0]);
        EXPECT_EQ(back.GetMonth(), d[1]);
        EXPECT_EQ(back.GetDay(), d[2]);
        EXPECT_EQ(back.GetHour(), d[3]);
        EXPECT_EQ(back.GetMinute(), d[4]);
        EXPECT_EQ(back.GetSecond(), d[5]);
    }
}

TEST(OleDateTime, FieldsOutsideTheCalendarMakeAnInvalidValue)
{
    // Each row has one field out of range, or a day its month doesn't have. 1900 is no leap year,
    // being divisible by 100 but not by 400; 2000 below is one.
    const int bad[][6] = {{99, 12, 31, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2008, 2, 30, 0, 0, 0},
                          {1900, 2, 29, 0, 0, 0},   {2008, 0, 1, 0, 0, 0},  {2008, 13, 1, 0, 0, 0},
                          {2008, 1, 0, 0, 0, 0},    {2008, 1, 1, 24, 0, 0}, {2008, 1, 1, 0, 60, 0},
                          {2008, 1, 1, 0, 0, -1}};
    for (const auto& d : bad) {
        COleDateTime value;
        EXPECT_EQ(value.SetDateTime(d[0], d[1], d[2], d[3], d[4], d[5]), COleDateTime::invalid) << d[0] << "-" << d[1];
        // An invalid value still formats, to a fixed text, and its fields read as the error number
        // instead of throwing.
        EXPECT_EQ(value.Format(L"%Y"), L"Invalid DateTime");
        EXPECT_EQ(value.GetYear(), AFX_OLE_DATETIME_ERROR);
        SYSTEMTIME st{};
        EXPECT_FALSE(value.GetAsSystemTime(st));
    }
    COleDateTime leap;
    EXPECT_EQ(leap.SetDateTime(2000, 2, 29, 0, 0, 0), COleDateTime::valid);
}

TEST(OleDateTime, StatusDecidesFormattingAndComparison)
{
    COleDateTime nullValue;
    nullValue.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullValue.Format(L"%Y"), L"");
    // Two null values count as equal, whereas an invalid value below is not even equal to itself.
    EXPECT_TRUE(nullValue == nullValue);
    EXPECT_THROW(COleDateTime().Format(nullptr), CInvalidArgException);

    const COleDateTime before(1899, 12, 29, 18, 0, 0);  // stored as -1.75
    const COleDateTime earlier(1899, 12, 29, 6, 0, 0);  // stored as -1.25
    EXPECT_DOUBLE_EQ(before.m_dt, -1.75);
    // As plain numbers -1.25 is greater than -1.75, although 06:00 comes before 18:00 on the same
    // day. Comparing m_dt directly would reverse the order of times before day zero.
    EXPECT_TRUE(earlier < before);
    EXPECT_TRUE(before > earlier);
    EXPECT_TRUE(before <= before);
    // A valid value is not less than a null one.
    EXPECT_FALSE(before < nullValue);
    COleDateTime invalid(2008, 2, 30, 0, 0, 0);
    EXPECT_FALSE(invalid == invalid);
    EXPECT_FALSE(invalid >= invalid);
    // a day count past the covered years is valid but has no calendar date
    const COleDateTime far(1e9);
    // 1e9 days are some 2.7 million years, far beyond the year 9999.
    EXPECT_EQ(far.Format(L"%Y"), L"Invalid DateTime");
}

TEST(OleDateTime, SecondsSince1970ReadAsLocalTime)
{
    // The last number is above 2147483647, so it would not fit a signed 32-bit time.
    const __time64_t instants[] = {0, 86399, 951782400, 1234567890, 4102444800LL};
    std::string script = "import datetime\n";
    // Without a zone argument fromtimestamp uses the local zone, so both sides follow the zone of
    // the machine and the test holds in each.
    for (const __time64_t s : instants)
        script += "print(datetime.datetime.fromtimestamp(" + std::to_string(s) + ").strftime('%Y-%m-%d %H:%M:%S'))\n";
    std::istringstream lines(PythonDates(script));
    for (const __time64_t s : instants) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(NarrowText(COleDateTime(s).Format(L"%Y-%m-%d %H:%M:%S")), line) << s;
    }
    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    // beyond what the local-time conversion can hold
    COleDateTime huge(static_cast<__time64_t>(INT64_MAX));
    EXPECT_EQ(huge.GetStatus(), COleDateTime::invalid);
}
