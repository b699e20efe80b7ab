#include "Ylvane/XTime.h"

#include "Ylvane/XYlvaneMLSupport.h"
#include "base/ComError.h"
#include "base/OleException.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <string_view>
#include <vector>

_zeltotime CXTime::g_timeFormat = ZELTO_TIME_MDY;
CString CXTime::g_strDateSep = L"/";

namespace xtime_parse {

constexpr std::wstring_view kSeparators = L"./-: ";

bool IsSeparator(wchar_t ch)
{
    return kSeparators.find(ch) != std::wstring_view::npos;
}

std::vector<std::wstring_view> Tokens(std::wstring_view text)
{
    std::vector<std::wstring_view> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsSeparator(text[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < text.size() && !IsSeparator(text[pos]))
            ++pos;
        if (pos > start)
            tokens.push_back(text.substr(start, pos - start));
    }
    return tokens;
}

// Leading blanks, then digits up to the first other character; no digits read as 0.
int Number(std::wstring_view text)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == L' ')
        ++pos;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos] - L'0'), INT_MAX);
    return static_cast<int>(value);
}

// Characters [pos, pos + count) of the text; positions past its end read as nothing.
int NumberAt(std::wstring_view text, size_t pos, size_t count)
{
    return pos >= text.size() ? 0 : Number(text.substr(pos, count));
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

struct Fields {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

void ReadSeparated(const std::vector<std::wstring_view>& tokens, int timeFlag, Fields& f)
{
    auto token = [&](size_t i, int& field) {
        if (i < tokens.size())
            field = Number(tokens[i]);
    };
    if (tokens[0].size() == 4) {
        token(0, f.year);
        token(1, f.month);
        token(2, f.day);
    } else if (CXTime::g_timeFormat == ZELTO_TIME_DMY) {
        token(0, f.day);
        token(1, f.month);
        token(2, f.year);
    } else {
        token(0, f.month);
        token(1, f.day);
        token(2, f.year);
    }
    if (timeFlag != 0) {
        token(3, f.hour);
        token(4, f.minute);
        token(5, f.second);
    }
}

void ReadCompact(std::wstring_view text, int orderFlag, Fields& f)
{
    const size_t length = text.size();
    if (orderFlag == 1) {
        if (length != 8 && length != 10 && length != 11 && length < 14)
            return;
        if (CXTime::g_timeFormat == ZELTO_TIME_MDY) {
            f.month = NumberAt(text, 0, 2);
            f.day = NumberAt(text, 2, 2);
            f.year = NumberAt(text, 4, 4);
        } else if (CXTime::g_timeFormat == ZELTO_TIME_DMY) {
            f.day = NumberAt(text, 0, 2);
            f.month = NumberAt(text, 2, 2);
            f.year = NumberAt(text, 4, 4);
        } else {
            f.year = NumberAt(text, 0, 4);
            f.month = NumberAt(text, 4, 2);
            f.day = NumberAt(text, 6, 2);
        }
    } else {
        f.year = NumberAt(text, 0, 4);
        f.month = NumberAt(text, 4, 2);
        f.day = NumberAt(text, 6, 2);
    }
    if (length == 10) {
        f.hour = NumberAt(text, 8, 2);
    } else if (length == 11) {
        f.hour = NumberAt(text, 9, 2);
    } else if (length >= 14) {
        f.hour = NumberAt(text, 8, 2);
        f.minute = NumberAt(text, 10, 2);
        f.second = NumberAt(text, 12, 2);
    }
}

} // namespace xtime_parse

CXTime::CXTime(LPCTSTR text, int timeFlag, int copyFlag, int orderFlag)
{
    Parse(CString(text), timeFlag, copyFlag, orderFlag);
}

// Works on its own copy whatever the copy flag says: the caller's text is never written.
// With the copy flag 0 a compact text ends where its first token ends, as if the text had
// been cut there.
void CXTime::Parse(const CString& text, int timeFlag, int copyFlag, int orderFlag)
{
    using namespace xtime_parse;
    if (text.IsEmpty()) {
        m_bSet = 0;
        return;
    }
    const std::wstring_view whole(text.GetString(), static_cast<size_t>(text.GetLength()));
    const std::vector<std::wstring_view> tokens = Tokens(whole);
    if (tokens.empty())
        return;
    Fields f;
    const size_t firstLength = tokens[0].size();
    if (firstLength == 4 || firstLength == 1 || firstLength == 2) {
        ReadSeparated(tokens, timeFlag, f);
    } else {
        const size_t firstEnd = static_cast<size_t>(tokens[0].data() - whole.data()) + firstLength;
        ReadCompact(copyFlag != 0 ? whole : whole.substr(0, firstEnd), orderFlag, f);
    }
    m_time.SetDateTime(f.year, Clamp(f.month, 1, 12), Clamp(f.day, 1, 31), Clamp(f.hour, 0, 23),
                       Clamp(f.minute, 0, 59), Clamp(f.second, 0, 59));
}

CXTime& CXTime::operator=(const COleDateTime& value)
{
    m_time = value;
    return *this;
}

CXTime& CXTime::operator=(__time64_t seconds)
{
    m_time = COleDateTime(seconds);
    return *this;
}

void CXTime::GetTickCount()
{
    *this = static_cast<__time64_t>(std::time(nullptr));
}

const CXTime& CXTime::operator+(int days)
{
    m_time.m_dt += days;
    m_time.m_status = COleDateTime::valid;
    return *this;
}

int CXTime::SameValue(const CXTime& other) const
{
    const COleDateTime::DateTimeStatus status = m_time.GetStatus();
    if (status != other.m_time.GetStatus())
        return 0;
    if (status == COleDateTime::valid)
        return m_time.m_dt == other.m_time.m_dt ? 1 : 0;
    return status == COleDateTime::null ? 1 : 0;
}

int CXTime::operator==(CXTime other) const
{
    return SameValue(other) != 0 && m_bSet == other.m_bSet ? 1 : 0;
}

int CXTime::operator!=(CXTime other) const
{
    return *this == other ? 0 : 1;
}

int CXTime::operator<(CXTime other) const
{
    return m_time < other.m_time ? 1 : 0;
}

int CXTime::operator>(CXTime other) const
{
    return m_time > other.m_time ? 1 : 0;
}

int CXTime::operator<=(CXTime other) const
{
    return m_time < other.m_time || SameValue(other) != 0 ? 1 : 0;
}

int CXTime::operator>=(CXTime other) const
{
    return m_time > other.m_time || SameValue(other) != 0 ? 1 : 0;
}

int CXTime::Compare(const CXTime& other) const
{
    if (*this == other)
        return 0;
    return *this > other ? 1 : -1;
}

CString CXTime::Format(LPCTSTR format) const
{
    if (m_bSet == 0)
        return CString();
    return m_time.Format(format);
}

CString CXTime::Format(UINT formatId) const
{
    const CString format = CXYlvaneMLSupport::GetString(formatId);
    if (format.IsEmpty())
        AfxThrowOleException(E_FAIL);
    return Format(format.GetString());
}

CString CXTime::GetVtqTimeFormat() const
{
    return Format(L"%Y/%m/%d %H:%M:%S");
}

CString CXTime::FormatInOrder(LPCTSTR mdy, LPCTSTR dmy, LPCTSTR ymd) const
{
    if (m_bSet == 0)
        return CString();
    CString text = m_time.Format(g_timeFormat == ZELTO_TIME_MDY ? mdy : (g_timeFormat == ZELTO_TIME_DMY ? dmy : ymd));
    text.Replace(L"-", g_strDateSep.GetString());
    return text;
}

CString CXTime::GetZeltoTimeFormatYMD() const
{
    return FormatInOrder(L"%m-%d-%Y", L"%d-%m-%Y", L"%Y-%m-%d");
}

CString CXTime::GetZeltoTimeFormatYMDHMS() const
{
    return FormatInOrder(L"%m-%d-%Y %H:%M:%S", L"%d-%m-%Y %H:%M:%S", L"%Y-%m-%d %H:%M:%S");
}
