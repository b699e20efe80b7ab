// Text and number helpers of VyxGF.
#include "common/VyxGF.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <mutex>
#include <random>
#include <vector>

namespace vyxgftext_detail {

// Numbers are read with "." as the decimal point whatever the user's settings are.
locale_t ParseLocale()
{
    static const locale_t parse = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "C", nullptr);
    return parse;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool AllDigits(const CString& s, int from)
{
    for (int i = from; i < s.GetLength(); ++i)
        if (!IsDigit(s[i]))
            return false;
    return true;
}

bool IntegerRule(const CString& s, int allowSign)
{
    if (s.IsEmpty())
        return true;
    const wchar_t first = s[0];
    if (!IsDigit(first) && !(allowSign && (first == L'+' || first == L'-')))
        return false;
    return AllDigits(s, 1);
}

// One generator for the process, seeded once: names drawn in the same millisecond differ.
std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::mutex& GeneratorLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace vyxgftext_detail

VyxGF::VyxGF() = default;
VyxGF::~VyxGF() = default;

int VyxGF::IsEmpty(LPCTSTR text)
{
    if (!text)
        return 1;
    for (; *text; ++text)
        if (!std::iswspace(*text))
            return 0;
    return 1;
}

int VyxGF::GetLength(LPCTSTR text)
{
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

int VyxGF::TextCount(LPCTSTR text)
{
    return GetLength(text);
}

void VyxGF::Trim(CString& text)
{
    text.Trim();
}

CString VyxGF::LeftText(LPCTSTR text, int count)
{
    const CString s(text);
    if (count <= 0)
        return CString();
    return count >= s.GetLength() ? s : s.Left(count);
}

CString VyxGF::RightText(LPCTSTR text, int count)
{
    const CString s(text);
    if (count <= 0)
        return CString();
    return count >= s.GetLength() ? s : s.Right(count);
}

CString VyxGF::CompleteString(LPCTSTR text, int count)
{
    const CString s(text);
    if (count == -1 || count >= s.GetLength())
        return s;
    if (count <= 0)
        return CString();
    return s.Left(count);
}

CString VyxGF::AbbreviateText(LPCTSTR text, int maximum)
{
    if (maximum < 4)
        return CString(L"...");
    const CString s(text);
    if (s.GetLength() <= maximum)
        return s;
    return s.Left(maximum - 3) + L"...";
}

CString VyxGF::VertText(LPCTSTR text)
{
    CString out;
    for (const wchar_t* p = text; p && *p; ++p) {
        out += *p;
        out += L'\n';
    }
    return out;
}

CString VyxGF::LPad(LPCTSTR text, TCHAR pad, int width)
{
    const CString s(text);
    return s.GetLength() >= width ? s : CString(pad, width - s.GetLength()) + s;
}

CString VyxGF::RPad(LPCTSTR text, TCHAR pad, int width)
{
    const CString s(text);
    return s.GetLength() >= width ? s : s + CString(pad, width - s.GetLength());
}

CString VyxGF::ExtractNumber(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (vyxgftext_detail::IsDigit(text[i]))
            out += text[i];
    return out;
}

CString VyxGF::CommaString(const CString& text)
{
    if (text.IsEmpty())
        return CString();
    const int point = text.Find(L'.');
    CString integer = point < 0 ? text : text.Left(point);
    const CString fraction = point < 0 ? CString() : text.Mid(point);
    CString sign;
    if (!integer.IsEmpty() && integer[0] == L'-') {
        sign = L"-";
        integer = integer.Mid(1);
    }
    CString grouped;
    const int n = integer.GetLength();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += L',';
        grouped += integer[i];
    }
    return sign + grouped + fraction;
}

CString VyxGF::CommaString(LONGLONG number)
{
    CString s;
    s.Format(L"%I64d", number);
    return CommaString(s);
}

int VyxGF::IsInteger(LPCTSTR text, int allowSign, int resultForEmpty)
{
    if (!text || !*text)
        return resultForEmpty;
    return vyxgftext_detail::IntegerRule(CString(text), allowSign) ? 1 : 0;
}

int VyxGF::IsDecimal(LPCTSTR text, int allowSign, int resultForEmpty)
{
    namespace d = vyxgftext_detail;
    if (!text || !*text)
        return resultForEmpty;
    const CString s(text);
    const int point = s.Find(L'.');
    const CString integer = point < 0 ? s : s.Left(point);
    const CString rest = point < 0 ? CString() : s.Mid(point + 1);
    if (!d::IntegerRule(integer, allowSign))
        return 0;
    if (rest.IsEmpty())
        return 1;
    int e = rest.ReverseFind(L'e');
    if (e < 0)
        e = rest.ReverseFind(L'E');
    const CString fraction = e < 0 ? rest : rest.Left(e);
    const CString exponent = e < 0 ? CString() : rest.Mid(e + 1);
    if (!d::AllDigits(fraction, 0))
        return 0;
    return d::IntegerRule(exponent, allowSign) ? 1 : 0;
}

int VyxGF::StringToInt(LPCTSTR text)
{
    if (!text)
        return 0;
    const long long v = wcstoll_l(text, nullptr, 10, vyxgftext_detail::ParseLocale());
    if (v > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (v < -0x80000000LL)
        return static_cast<int>(-0x7FFFFFFF - 1);
    return static_cast<int>(v);
}

double VyxGF::StringToDouble(LPCTSTR text)
{
    namespace d = vyxgftext_detail;
    if (!text)
        return 0.0;
    // Only the plain decimal form is a number here (no hexadecimal, infinity or NaN words).
    const wchar_t* p = text;
    while (std::iswspace(*p))
        ++p;
    const wchar_t* start = p;
    if (*p == L'+' || *p == L'-')
        ++p;
    bool digits = false;
    while (d::IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (*p == L'.') {
        ++p;
        while (d::IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (*p == L'e' || *p == L'E') {
        const wchar_t* q = p + 1;
        if (*q == L'+' || *q == L'-')
            ++q;
        if (d::IsDigit(*q)) {
            while (d::IsDigit(*q))
                ++q;
            p = q;
        }
    }
    const std::wstring number(start, p);
    return wcstod_l(number.c_str(), nullptr, d::ParseLocale());
}

int VyxGF::StringToBool(LPCTSTR text)
{
    return StringToInt(text) != 0 ? 1 : 0;
}

int VyxGF::ValidValue(int value, int minimum, int maximum, int defaultValue)
{
    return minimum <= value && value <= maximum ? value : defaultValue;
}

int VyxGF::FlagCheck(DWORD flags, DWORD mask)
{
    return (flags & mask) == mask ? 1 : 0;
}

CString VyxGF::GetCapacityString(ULONGLONG bytes)
{
    CString s;
    if (bytes < 1024ULL)
        s.Format(L"%d B", static_cast<int>(bytes));
    else if (bytes < 1048576ULL)
        s.Format(L"%d KB", static_cast<int>(bytes >> 10));
    else if (bytes < 1073741824ULL)
        s.Format(L"%.2f MB", static_cast<double>(bytes) / 1048576.0);
    else
        s.Format(L"%.2f GB", static_cast<double>(bytes) / 1073741824.0);
    return s;
}

CString VyxGF::RandomString(LPCTSTR charSet, int length)
{
    namespace d = vyxgftext_detail;
    if (IsEmpty(charSet) || length <= 0)
        return CString();
    const CString set(charSet);
    const auto size = static_cast<unsigned>(set.GetLength());
    CString out;
    std::lock_guard lock(d::GeneratorLock());
    for (int i = 0; i < length; ++i)
        out += set[static_cast<int>(d::Generator()() % size)];
    return out;
}

int VyxGF::CompareLike(CString text, CString pattern, int caseSensitive)
{
    bool leading = false;
    bool trailing = false;
    if (!pattern.IsEmpty() && pattern[0] == L'%') {
        leading = true;
        pattern = pattern.Mid(1);
    }
    if (!pattern.IsEmpty() && pattern[pattern.GetLength() - 1] == L'%') {
        trailing = true;
        pattern = pattern.Left(pattern.GetLength() - 1);
    }
    if (pattern.IsEmpty())
        return leading || trailing ? 1 : (text.IsEmpty() ? 1 : 0);
    if (text.IsEmpty() || pattern.GetLength() > text.GetLength())
        return 0;
    if (!caseSensitive) {
        text.MakeUpper();
        pattern.MakeUpper();
    }
    if (!leading && !trailing)
        return text == pattern ? 1 : 0;
    if (trailing && !leading)
        return text.Left(pattern.GetLength()) == pattern ? 1 : 0;
    if (leading && !trailing)
        return text.Right(pattern.GetLength()) == pattern ? 1 : 0;
    return text.Find(pattern) >= 0 ? 1 : 0;
}

int VyxGF::SplitText(LPCTSTR text, LPCTSTR separator, int tokenMode, CStringArray& parts)
{
    parts.RemoveAll();
    CString rest(text);
    const CString sep(separator);
    if (tokenMode) {
        int start = 0;
        for (;;) {
            // Tokenize skips runs of delimiters and never yields an empty part.
            const CString part = rest.Tokenize(sep, start);
            if (start < 0)
                break;
            if (!part.IsEmpty())
                parts.Add(part);
        }
        return static_cast<int>(parts.GetSize());
    }
    if (sep.IsEmpty()) {
        // No separator to look for: the whole text is the one part.
        if (!rest.IsEmpty())
            parts.Add(rest);
        return static_cast<int>(parts.GetSize());
    }
    while (!rest.IsEmpty()) {
        const int p = rest.Find(sep);
        if (p < 0) {
            parts.Add(rest);
            break;
        }
        parts.Add(rest.Left(p));
        rest = rest.Mid(p + sep.GetLength());
        if (rest.IsEmpty())
            parts.Add(CString());
    }
    return static_cast<int>(parts.GetSize());
}

int VyxGF::SplitCmdLine(LPCTSTR commandLine, CStringArray& arguments)
{
    arguments.RemoveAll();
    CStringArray parts;
    SplitText(commandLine, L" ", 1, parts);
    bool quoted = false;
    CString pending;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        CString part = parts[i];
        const bool hasQuote = part.Find(L'"') >= 0;
        if (!quoted) {
            if (!hasQuote) {
                arguments.Add(part);
            } else {
                part.Remove(L'"');
                pending = part;
                quoted = true;
            }
        } else if (hasQuote) {
            part.Remove(L'"');
            pending += L" " + part;
            arguments.Add(pending);
            pending.Empty();
            quoted = false;
        } else {
            pending += L" " + part;
        }
    }
    if (!pending.IsEmpty())
        arguments.Add(pending);
    return static_cast<int>(arguments.GetSize());
}

int VyxGF::FindString(const CStringArray& array, LPCTSTR text, int caseSensitive)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        const int c = caseSensitive ? array[i].Compare(text) : array[i].CompareNoCase(text);
        if (c == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void VyxGF::SortString(CStringArray& array, int ascending)
{
    CStringArray sorted;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        const CString& element = array[i];
        INT_PTR at = sorted.GetSize();
        for (INT_PTR k = 0; k < sorted.GetSize(); ++k) {
            const int c = element.CompareNoCase(sorted[k]);
            if (ascending ? c <= 0 : c >= 0) {
                at = k;
                break;
            }
        }
        sorted.InsertAt(at, element);
    }
    array.Copy(sorted);
}
