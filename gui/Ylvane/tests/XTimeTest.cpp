/*
 * Checks how CXTime reads, compares, shifts and formats dates, mainly against a Python script that
 * works out the same answers on its own. The first test writes its cases under three date orders
 * to a file, runs the script once, and then builds a CXTime for each row and compares status, day
 * count and texts. The later tests use expected values written by hand. Date order and separator
 * are static members of CXTime, so the tests that change them use the XTimeOrder fixture, which
 * puts them back.
 */
#include "Ylvane/XTime.h"
#include "base/ComError.h"
#include "base/OleException.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the date texts as the library documents it, with Python's datetime doing the
// calendar, the day count and the formatting.
const char* const kOracle = R"PY(
import datetime, math, sys
SEPS = './-: '
def tokens(t):
    out, cur = [], ''
    for ch in t:
        if ch in SEPS:
            if cur: out.append(cur)
            cur = ''
        else:
            cur += ch
    if cur: out.append(cur)
    return out
def number(s):
    i = 0
    while i < len(s) and s[i] == ' ': i += 1
    v = 0
    while i < len(s) and s[i] in '0123456789':
        v = min(v * 10 + int(s[i]), 2**31 - 1); i += 1
    return v
def at(s, p, n):
    return number(s[p:p + n]) if p < len(s) else 0
def parse(text, tf, cf, of, order):
    if text == '': return 'unset', None
    toks = tokens(text)
    if not toks: return 'valid', datetime.datetime(1899, 12, 30)
    y, mo, d, h, mi, s = 1900, 1, 1, 0, 0, 0
    first = toks[0]
    if len(first) in (1, 2, 4):
        rest = toks + [None] * 6
        pick = lambda i, old: number(rest[i]) if rest[i] is not None else old
        if len(first) == 4: y, mo, d = pick(0, y), pick(1, mo), pick(2, d)
        elif order == 2: d, mo, y = pick(0, d), pick(1, mo), pick(2, y)
        else: mo, d, y = pick(0, mo), pick(1, d), pick(2, y)
        if tf: h, mi, s = pick(3, h), pick(4, mi), pick(5, s)
    else:
        src = text
        if cf == 0:
            start = text.index(first)
            src = text[:start + len(first)]
        L = len(src)
        readable = of != 1 or L in (8, 10, 11) or L >= 14
        if readable:
            if of == 1 and order == 0: mo, d, y = at(src, 0, 2), at(src, 2, 2), at(src, 4, 4)
            elif of == 1 and order == 2: d, mo, y = at(src, 0, 2), at(src, 2, 2), at(src, 4, 4)
            else: y, mo, d = at(src, 0, 4), at(src, 4, 2), at(src, 6, 2)
            if L == 10: h = at(src, 8, 2)
            elif L == 11: h = at(src, 9, 2)
            elif L >= 14: h, mi, s = at(src, 8, 2), at(src, 10, 2), at(src, 12, 2)
    clamp = lambda v, lo, hi: max(lo, min(hi, v))
    mo, d, h, mi, s = clamp(mo, 1, 12), clamp(d, 1, 31), clamp(h, 0, 23), clamp(mi, 0, 59), clamp(s, 0, 59)
    if y < 100 or y > 9999: return 'invalid', None
    try:
        return 'valid', datetime.datetime(y, mo, d, h, mi, s)
    except ValueError:
        return 'invalid', None
def day_count(dt):
    linear = (dt - datetime.datetime(1899, 12, 30)).total_seconds() / 86400.0
    if linear >= 0: return linear
    day = math.floor(linear)
    frac = linear - day
    return day - frac if frac else day
for line in open(sys.argv[1], encoding='utf-8'):
    text, tf, cf, of, order, sep = line.rstrip('\n').split('\t')
    tf, cf, of, order = int(tf), int(cf), int(of), int(order)
    status, dt = parse(text, tf, cf, of, order)
    if status == 'unset':
        print('unset\t0\t\t\t'); continue
    if status == 'invalid':
        print('invalid\t0\t' + '\t'.join(['Invalid DateTime'] * 3)); continue
    ymd = {0: '%m-%d-%Y', 2: '%d-%m-%Y'}.get(order, '%Y-%m-%d')
    print('\t'.join(['valid', repr(day_count(dt)), dt.strftime('%Y/%m/%d %H:%M:%S'),
                     dt.strftime(ymd).replace('-', sep),
                     dt.strftime(ymd + ' %H:%M:%S').replace('-', sep)]))
)PY";

// One constructor call: the text and the three flags in argument order. In the oracle timeFlag
// matters only for separated dates, where 0 drops the time: "2008-12-31 23:59:59" becomes
// midnight. copyFlag and orderFlag matter only for compact texts, those whose first token is not
// 1, 2 or 4 characters long.
struct ParseCase {
    const wchar_t* text;
    int timeFlag;
    int copyFlag;
    int orderFlag;
};

// Each row is run under all three date orders, so its result may differ between them. With the
// order flag, "20081231" read month first gives month 20, day 08, year 1231, and the month is
// clamped to 12: 1231-12-08. Length counts too: "200812312359" has 12 characters, so its time is
// ignored, and with the order flag the whole text is unreadable and leaves 1900-01-01. Texts may
// not contain a tab or a line break, which separate cells and rows in the oracle's input.
const ParseCase kCases[] = {
    {L"", 0, 1, 0},
    {L"2008.12.31", 0, 1, 0},
    {L"2008-12-31 23:59:59", 1, 1, 0},
    {L"2008-12-31 23:59:59", 0, 0, 0},
    {L"12/31/2008", 0, 1, 0},
    {L"12/31/2008", 0, 1, 1},
    {L"31.12.2008 08:05:01", 1, 0, 0},
    {L"5/3/2009", 0, 1, 0},
    {L"1-2-3", 0, 1, 0},
    {L"07/04/1999 10:20:30", 1, 1, 0},
    {L"1999-07-04T10:20:30", 1, 1, 0},
    {L"2008-13-40 25:70:70", 1, 1, 0},
    {L"2008-00-00 00:00:00", 1, 0, 0},
    {L"2008-02-30", 0, 1, 0},
    {L"2008-02-29", 0, 1, 0},
    {L"1900-02-29", 0, 1, 0},
    {L"2100/2/29", 0, 1, 0},
    {L"2008", 0, 1, 0},
    {L"2008/7", 0, 1, 1},
    {L"0099-01-01", 0, 1, 0},
    {L"0100-01-01 12:00:00", 1, 1, 0},
    {L"1850-06-15 06:00:00", 1, 1, 0},
    {L"9999-12-31 23:59:59", 1, 1, 0},
    {L"--", 0, 1, 0},
    {L" ./-: ", 1, 0, 1},
    {L" 2008-12-31", 0, 1, 0},
    // compact forms of every length, with and without the order flag and the copy flag
    {L"abc", 0, 1, 0},
    {L"123", 0, 1, 0},
    {L"12345", 0, 1, 0},
    {L"123456", 0, 1, 0},
    {L"1234567", 0, 1, 1},
    {L"20081231", 0, 0, 0},
    {L"20081231", 0, 1, 1},
    {L"12312008", 0, 1, 1},
    {L"31122008", 0, 0, 1},
    {L"200812311", 0, 1, 0},
    {L"200812311", 0, 1, 1},
    {L"2008123123", 0, 1, 0},
    {L"2008123123", 1, 1, 1},
    {L"20081231T23", 0, 1, 0},
    {L"200812312359", 0, 1, 0},
    {L"200812312359", 0, 1, 1},
    {L"2008123123595", 0, 1, 0},
    {L"20081231235959", 0, 0, 0},
    {L"12312008235959", 0, 1, 1},
    {L"20081231235959.123", 0, 1, 0},
    {L"20081231235959.123", 0, 0, 0},
    {L"20081399256161", 0, 1, 0},
    {L"200812-31", 0, 1, 0},
    {L"200812-31", 0, 0, 0},
    {L"-20081231", 0, 1, 0},
    {L"-20081231", 0, 0, 0},
    {L"10000-01-01", 0, 1, 0},
    {L"99999999999999999999", 0, 1, 0},
};

// One line of oracle output. The status is "valid", "invalid" or "unset"; the three texts are
// empty for unset and "Invalid DateTime" for invalid.
struct Expected {
    std::string status;
    // Days since 1899-12-30 in the OLE form. Before that date the fraction still counts forward
    // from midnight, so 1899-12-29 06:00 is -1.25, not -0.75.
    double days = 0.0;
    std::string vtq, ymd, ymdhms;
};

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// Takes tab-separated lines of six cells and returns one row per output line, in input order.
// Callers must check the row count, because a failed script is only recorded as a test failure
// here and the function still returns.
std::vector<Expected> RunOracle(const std::string& input)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "xtime";
    std::filesystem::create_directories(dir);
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete before Python opens them.
    std::ofstream(dir / "oracle.py") << kOracle;
    std::ofstream(dir / "cases.tsv") << input;
    std::string output;
    const int status = testkit::RunTool("/usr/bin/python3 " + testkit::Quote(dir / "oracle.py") + " " +
                                            testkit::Quote(dir / "cases.tsv"),
                                        &output);
    EXPECT_EQ(status, 0) << output;
    std::vector<Expected> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        // An unset line ends in a tab, and getline yields no cell for the nothing after it, so
        // only four cells arrive. Padding to five keeps the reads below in range.
        cells.resize(5);
        rows.push_back({cells[0], std::stod(cells[1]), cells[2], cells[3], cells[4]});
    }
    return rows;
}

// For tests that change the date order or separator. Both are shared by the whole process, so a
// value left behind would change how later tests parse and format.
class XTimeOrder : public ::testing::Test {
protected:
    // gtest calls this even after a fatal assertion, so the month-first order and the slash come
    // back in that case too.
    void TearDown() override
    {
        CXTime::g_timeFormat = ZELTO_TIME_MDY;
        CXTime::g_strDateSep = L"/";
    }
    static void SetOrder(_zeltotime order, const wchar_t* separator)
    {
        CXTime::g_timeFormat = order;
        CXTime::g_strDateSep = separator;
    }
};

} // namespace

// Compares every case under every order with the oracle. The rows carry no key, so the loop that
// writes the input and the loop that checks the results must walk orders and cases in the same
// sequence.
TEST_F(XTimeOrder, TextsUnderEachDateOrderAgreeWithPythonsDatetime)
{
    const struct {
        _zeltotime order;
        const char* separator;
    } orders[] = {{ZELTO_TIME_MDY, "/"}, {ZELTO_TIME_YMD, "-"}, {ZELTO_TIME_DMY, "."}};
    std::string input;
    for (const auto& order : orders) {
        for (const ParseCase& c : kCases) {
            // The order goes out as its number; the script reads 0 as month first, 2 as day first
            // and anything else as year first when it formats.
            input += Narrow(c.text) + "\t" + std::to_string(c.timeFlag) + "\t" + std::to_string(c.copyFlag) +
                     "\t" + std::to_string(c.orderFlag) + "\t" + std::to_string(order.order) + "\t" +
                     order.separator + "\n";
        }
    }
    const std::vector<Expected> expected = RunOracle(input);
    // Fatal, because the loop below indexes the rows without a bounds check.
    ASSERT_EQ(expected.size(), std::size(orders) * std::size(kCases));
    size_t row = 0;
    for (const auto& order : orders) {
        // Has to come before the constructor, since the order decides how the text is read as well
        // as how it is written.
        SetOrder(order.order, CString(order.separator));
        for (const ParseCase& c : kCases) {
            const Expected& e = expected[row++];
            // A writable copy, so that the check below can show that parsing leaves the caller's
            // text unchanged, whatever the copy flag says.
            std::wstring callerText(c.text);
            const CXTime time(callerText.c_str(), c.timeFlag, c.copyFlag, c.orderFlag);
            SCOPED_TRACE(Narrow(c.text) + " flags " + std::to_string(c.timeFlag) + std::to_string(c.copyFlag) +
                         std::to_string(c.orderFlag) + " order " + std::to_string(order.order));
            EXPECT_EQ(callerText, c.text);
            // An invalid date still counts as set; only the unset status clears the flag.
            EXPECT_EQ(time.IsSet(), e.status == "unset" ? 0 : 1);
            const bool valid = time.GetValue().GetStatus() == COleDateTime::valid;
            // Unset rows are expected to be valid here, as the value beneath them is an ordinary
            // one.
            EXPECT_EQ(valid, e.status != "invalid");
            if (e.status == "valid") {
                // The tolerance is under a tenth of a millisecond, while one second is about
                // 1.16e-5 days, so an error of a second fails.
                EXPECT_NEAR(time.GetValue().m_dt, e.days, 1e-9);
            }
            EXPECT_EQ(Narrow(time.GetVtqTimeFormat()), e.vtq);
            EXPECT_EQ(Narrow(time.GetZeltoTimeFormatYMD()), e.ymd);
            EXPECT_EQ(Narrow(time.GetZeltoTimeFormatYMDHMS()), e.ymdhms);
        }
    }
}

TEST_F(XTimeOrder, ConfiguredOrderAndSeparatorShapeTheDateText)
{
    // Parsed once, before any order is chosen. The text starts with a four-digit year, which is
    // read year first under each order, so the changes below can only come from formatting.
    const CXTime march5(L"2009-03-05", 0, 1, 0);
    SetOrder(ZELTO_TIME_MDY, L"/");
    EXPECT_EQ(march5.GetZeltoTimeFormatYMD(), L"03/05/2009");
    SetOrder(ZELTO_TIME_DMY, L".");
    EXPECT_EQ(march5.GetZeltoTimeFormatYMD(), L"05.03.2009");
    SetOrder(ZELTO_TIME_YMD, L"-");
    EXPECT_EQ(march5.GetZeltoTimeFormatYMD(), L"2009-03-05");
    // A value outside the named orders falls back to year first. The separator goes between the
    // date parts only; the time keeps its colons.
    SetOrder(static_cast<_zeltotime>(7), L"");
    EXPECT_EQ(march5.GetZeltoTimeFormatYMDHMS(), L"20090305 00:00:00");
}

// Pins down the cases where the operators and Compare do not agree with each other, which matter
// to code that sorts or searches by date.
TEST(XTime, ComparisonsFollowStatusValueAndSetFlag)
{
    const CXTime a(L"2008-12-31", 0, 1, 0);
    const CXTime b(L"2008-12-31", 0, 1, 0);
    const CXTime later(L"2009-01-01", 0, 1, 0);
    const CXTime unset(L"", 0, 1, 0);
    const CXTime invalid(L"2008-02-30", 0, 1, 0);
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(a != b, 0);
    EXPECT_EQ(a.Compare(b), 0);
    EXPECT_EQ(a < later, 1);
    EXPECT_EQ(later > a, 1);
    EXPECT_EQ(a.Compare(later), -1);
    EXPECT_EQ(later.Compare(a), 1);
    EXPECT_EQ(a <= b, 1);
    EXPECT_EQ(a >= later, 0);

    // An unset value holds 0.0, valid, like the default value, but is unequal to it.
    EXPECT_EQ(unset == CXTime(), 0);
    // True although the line above finds the two unequal: the ordering looks at the value and
    // leaves out the set flag, which equality includes.
    EXPECT_EQ(unset <= CXTime(), 1);
    EXPECT_EQ(unset != a, 1);
    // The set flag is tested before formatting, otherwise the value 0.0 would print as 1899.
    EXPECT_EQ(unset.Format(L"%Y"), L"");

    // An invalid value is neither earlier nor later, and not even equal to itself.
    for (const CXTime* other : {&a, &later, &invalid}) {
        EXPECT_EQ(invalid < *other, 0);
        EXPECT_EQ(invalid > *other, 0);
        EXPECT_EQ(*other < invalid, 0);
    }
    EXPECT_EQ(invalid == invalid, 0);
    // Compare reports -1 although the less-than operator denies it, so a caller that sorts with
    // Compare must check the status first.
    EXPECT_EQ(invalid.Compare(a), -1);
    EXPECT_EQ(invalid.Format(L"%Y"), L"Invalid DateTime");
}

TEST(XTime, AddingDaysShiftsTheValueAndMakesItValid)
{
    CXTime march1(L"2008-03-01", 0, 1, 0);
    EXPECT_EQ((march1 + -1).GetVtqTimeFormat(), L"2008/02/29 00:00:00");
    CXTime invalid(L"2008-02-30", 0, 1, 0);
    // The result is dropped on purpose: operator+ changes its left operand, as += would, and the
    // next checks read the changed object.
    invalid + 2;
    EXPECT_EQ(invalid.GetValue().GetStatus(), COleDateTime::valid);
    // The failed parse left 0.0 in the value, so adding 2 counts from 1899-12-30 and lands on
    // 1900-01-01.
    EXPECT_EQ(invalid.GetVtqTimeFormat(), L"1900/01/01 00:00:00");
}

// Assignment replaces the value but not the flag, so an object built from an empty text goes on
// formatting as empty, while a default-built one shows what it is given.
TEST(XTime, AssignmentsKeepTheSetFlag)
{
    CXTime unset(L"", 0, 1, 0);
    unset = COleDateTime(2010, 5, 6, 7, 8, 9);
    EXPECT_EQ(unset.IsSet(), 0);
    EXPECT_EQ(unset.GetVtqTimeFormat(), L"");
    CXTime copy(unset);
    // Copy construction, unlike assignment from a date, carries the flag over; equality would fail
    // if it did not.
    EXPECT_EQ(copy == unset, 1);

    CXTime set;
    set = COleDateTime(2010, 5, 6, 7, 8, 9);
    EXPECT_EQ(set.GetVtqTimeFormat(), L"2010/05/06 07:08:09");
    const time_t now = time(nullptr);
    // The conversion goes to local time, so the expected hour and day come from localtime_r on the
    // same instant rather than from UTC.
    set = static_cast<__time64_t>(now);
    tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(set.GetValue().GetHour(), local.tm_hour);
    EXPECT_EQ(set.GetValue().GetDay(), local.tm_mday);
    CXTime ticking;
    ticking.GetTickCount();
    // The value follows the clock, so only a lower bound can be checked.
    EXPECT_GE(ticking.GetValue().GetYear(), 2024);
}

TEST(XTime, FormatsGuardTheirArguments)
{
    const CXTime time(L"2008-12-31", 0, 1, 0);
    EXPECT_THROW(time.Format(static_cast<LPCTSTR>(nullptr)), CInvalidArgException);
    try {
        // The unsigned argument selects the overload that takes a resource id.
        time.Format(987654u);
        FAIL() << "a missing format resource must raise";
    } catch (const COleException& e) {
        EXPECT_EQ(e.m_sc, E_FAIL);
    }
    // The platform buffer holds 255 characters; a longer text gives nothing rather than a cut.
    EXPECT_EQ(time.Format(std::wstring(300, L'x').c_str()), L"");
    // The month name depends on the locale, so this needs one with English names.
    EXPECT_EQ(time.Format(L"%d %B %Y"), L"31 December 2008");
}

// Expected texts are written out by hand, so a mistake shared by CXTime and the oracle would still
// show. Out-of-range parts are clamped one by one: under day first, "12/31/2008" is day 12 of
// month 31, which becomes month 12 and gives 2008/12/12. A day that is in range but missing from
// its month, such as February 30, makes the date invalid instead.
TEST_F(XTimeOrder, DocumentedExamplesReadAsDocumented)
{
    const struct {
        const wchar_t* text;
        int timeFlag;
        int orderFlag;
        _zeltotime order;
        const wchar_t* expected;
    } cases[] = {
        {L"2008.12.31", 0, 0, ZELTO_TIME_MDY, L"2008/12/31 00:00:00"},
        {L"2008-12-31 23:59:59", 1, 0, ZELTO_TIME_MDY, L"2008/12/31 23:59:59"},
        {L"12/31/2008", 0, 0, ZELTO_TIME_MDY, L"2008/12/31 00:00:00"},
        {L"12/31/2008", 0, 0, ZELTO_TIME_YMD, L"2008/12/31 00:00:00"},
        {L"12/31/2008", 0, 0, ZELTO_TIME_DMY, L"2008/12/12 00:00:00"},
        {L"20081231", 0, 0, ZELTO_TIME_MDY, L"2008/12/31 00:00:00"},
        {L"20081231235959", 0, 0, ZELTO_TIME_MDY, L"2008/12/31 23:59:59"},
        {L"12312008", 0, 1, ZELTO_TIME_MDY, L"2008/12/31 00:00:00"},
        {L"2008-13-40 25:70:70", 1, 0, ZELTO_TIME_MDY, L"2008/12/31 23:59:59"},
        {L"--", 0, 0, ZELTO_TIME_MDY, L"1899/12/30 00:00:00"},
        {L"2008-02-30", 0, 0, ZELTO_TIME_MDY, L"Invalid DateTime"},
    };
    for (const auto& c : cases) {
        // Only the order matters here; GetVtqTimeFormat writes slashes whatever the separator is.
        SetOrder(c.order, L"/");
        EXPECT_EQ(CXTime(c.text, c.timeFlag, 1, c.orderFlag).GetVtqTimeFormat(), c.expected) << Narrow(c.text);
    }
}
