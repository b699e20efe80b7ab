/*
 * Implements the string class once for narrow and wide text, over a std::basic_string that holds
 * the characters. The helpers at the top are overloaded for char and wchar_t, so the same template
 * bodies pick the right conversion, case mapping and space test for each type. Text of the other
 * character type is converted first and then stored like any other, and formatting is handed to
 * base::FormatWindows. Callers that write through GetBuffer must call ReleaseBuffer before they
 * rely on the length again. The instantiations at the end produce the code for both types.
 */
#include "base/CString.h"

#include "base/CodePage.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>

namespace {

template <typename CharT>
size_t textLength(const CharT* text)
{
    return std::char_traits<CharT>::length(text);
}

std::wstring convertText(const char* text, size_t length)
{
    return base::ToWide(std::string_view(text, length), CP_THREAD_ACP);
}

std::string convertText(const wchar_t* text, size_t length)
{
    return base::ToNarrow(std::wstring_view(text, length), CP_THREAD_ACP);
}

// Case mapping beyond ASCII needs a Unicode-aware C library locale; the process locale is
// left alone so that other code sees no change.
locale_t unicodeLocale()
{
    // Built on the first call and kept for the life of the process; the plain C locale stands in
    // when C.UTF-8 cannot be opened.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l != static_cast<locale_t>(nullptr) ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

wchar_t toUpper(wchar_t c) { return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicodeLocale())); }
wchar_t toLower(wchar_t c) { return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), unicodeLocale())); }
// Narrow text changes case for ASCII letters alone; bytes outside a to z pass through unchanged.
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The wide test follows the process's C locale, unlike the case mapping above; the narrow one
// accepts the space and the codes 9 to 13.
bool isSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A null set matches nothing, and the scan ends at the set's terminator, so a zero character is
// never found in a set.
template <typename CharT>
bool inSet(CharT c, const CharT* set)
{
    if (set == nullptr)
        return false;
    for (; *set != 0; ++set)
        if (*set == c)
            return true;
    return false;
}

// Past the end of a, a zero stands in, so the shorter string sorts first: "AB" against "abc"
// matches twice, then meets 0 and 'c' and gives -1. b is not read beyond its terminator, because a
// zero there either differs from ca or ends the loop as equal.
template <typename CharT>
int compareNoCase(const std::basic_string<CharT>& a, const CharT* b)
{
    size_t i = 0;
    for (;; ++i) {
        const CharT ca = i < a.size() ? toLower(a[i]) : CharT(0);
        const CharT cb = toLower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

} // namespace

template <typename CharT>
CStringT<CharT>::CStringT(PCXSTR text)
{
    if (text != nullptr)
        m_str.assign(text);
}

// Takes exactly length characters, zeros included, so text needs no terminator but must hold that
// many.
template <typename CharT>
CStringT<CharT>::CStringT(PCXSTR text, int length)
{
    if (text != nullptr && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

template <typename CharT>
CStringT<CharT>::CStringT(PCYSTR text)
{
    if (text != nullptr)
        m_str = convertText(text, textLength(text));
}

template <typename CharT>
CStringT<CharT>::CStringT(PCYSTR text, int length)
{
    if (text != nullptr && length > 0)
        m_str = convertText(text, static_cast<size_t>(length));
}

template <typename CharT>
CStringT<CharT>::CStringT(const CStringT<YCHAR>& other)
    : m_str(convertText(other.GetString(), static_cast<size_t>(other.GetLength())))
{
}

template <typename CharT>
CStringT<CharT>::CStringT(CharT ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::operator=(PCXSTR text)
{
    if (text == nullptr)
        m_str.clear();
    else
        m_str.assign(text);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::operator=(PCYSTR text)
{
    *this = CStringT(text);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::operator=(const CStringT<YCHAR>& other)
{
    *this = CStringT(other);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::operator=(CharT ch)
{
    m_str.assign(1, ch);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::operator+=(PCXSTR text)
{
    if (text != nullptr)
        m_str += text;
    return *this;
}

template <typename CharT>
CharT CStringT<CharT>::GetAt(int index) const
{
    return (index >= 0 && static_cast<size_t>(index) < m_str.size()) ? m_str[static_cast<size_t>(index)] : CharT(0);
}

template <typename CharT>
void CStringT<CharT>::SetAt(int index, CharT ch)
{
    if (index >= 0 && static_cast<size_t>(index) < m_str.size())
        m_str[static_cast<size_t>(index)] = ch;
}

// other is read up to its terminator, and null counts as empty. The result is brought to -1, 0 or
// 1.
template <typename CharT>
int CStringT<CharT>::Compare(PCXSTR other) const
{
    const int r = m_str.compare(other != nullptr ? other : std::basic_string<CharT>().c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

template <typename CharT>
int CStringT<CharT>::CompareNoCase(PCXSTR other) const
{
    static const CharT empty[1] = {0};
    return compareNoCase(m_str, other != nullptr ? other : empty);
}

template <typename CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first) const
{
    return Mid(first, GetLength());
}

// A negative first becomes 0 without shortening count, so Mid(-2, 3) on "abcdef" gives "abc";
// substr cuts a count that runs past the end, so Mid(4, 10) gives "ef".
template <typename CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first, int count) const
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CStringT();
    return CStringT(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

template <typename CharT>
CStringT<CharT> CStringT<CharT>::Left(int count) const
{
    return Mid(0, count);
}

template <typename CharT>
CStringT<CharT> CStringT<CharT>::Right(int count) const
{
    // Without the upper limit the subtraction below would wrap around for a count above the
    // length.
    count = std::clamp(count, 0, GetLength());
    return CStringT(m_str.substr(m_str.size() - static_cast<size_t>(count)));
}

template <typename CharT>
CStringT<CharT> CStringT<CharT>::SpanIncluding(PCXSTR charSet) const
{
    size_t n = 0;
    while (n < m_str.size() && inSet(m_str[n], charSet))
        ++n;
    return Left(static_cast<int>(n));
}

// With a null set nothing stops the scan and the whole string comes back, where SpanIncluding
// gives an empty one.
template <typename CharT>
CStringT<CharT> CStringT<CharT>::SpanExcluding(PCXSTR charSet) const
{
    size_t n = 0;
    while (n < m_str.size() && !inSet(m_str[n], charSet))
        ++n;
    return Left(static_cast<int>(n));
}

// start is the caller's cursor: begin with 0 and repeat until it turns -1. A run of separators
// counts as one, so "a,,b" split at "," gives "a" and moves start to 2; the next call skips the
// second comma, gives "b" and sets start to 4; the third returns an empty string and sets -1.
template <typename CharT>
CStringT<CharT> CStringT<CharT>::Tokenize(PCXSTR tokens, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CStringT();
    }
    size_t pos = static_cast<size_t>(start);
    while (pos < m_str.size() && inSet(m_str[pos], tokens))
        ++pos;
    if (pos >= m_str.size()) {
        start = -1;
        return CStringT();
    }
    size_t end = pos;
    while (end < m_str.size() && !inSet(m_str[end], tokens))
        ++end;
    // Steps over the separator that ended the token. A token reaching the end leaves start at the
    // length, so -1 comes one call later and the last token is not taken for the end.
    start = static_cast<int>(end < m_str.size() ? end + 1 : end);
    return CStringT(m_str.substr(pos, end - pos));
}

template <typename CharT>
int CStringT<CharT>::Find(CharT ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename CharT>
int CStringT<CharT>::Find(PCXSTR sub, int start) const
{
    // start may equal the length here, so an empty sub is found at the very end; the character
    // search above refuses that position.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename CharT>
int CStringT<CharT>::ReverseFind(CharT ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename CharT>
int CStringT<CharT>::FindOneOf(PCXSTR charSet) const
{
    if (charSet == nullptr)
        return -1;
    const size_t pos = m_str.find_first_of(charSet);
    return pos == StdString::npos ? -1 : static_cast<int>(pos);
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::MakeUpper()
{
    for (auto& c : m_str)
        c = toUpper(c);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::MakeLower()
{
    for (auto& c : m_str)
        c = toLower(c);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

template <typename CharT>
int CStringT<CharT>::Replace(CharT oldCh, CharT newCh)
{
    int count = 0;
    for (auto& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

template <typename CharT>
int CStringT<CharT>::Replace(PCXSTR oldText, PCXSTR newText)
{
    // An empty oldText would match at the same position for ever, because pos would not advance.
    if (oldText == nullptr || *oldText == 0)
        return 0;
    const StdString from(oldText);
    const StdString to(newText != nullptr ? newText : StdString().c_str());
    int count = 0;
    StdString result;
    size_t pos = 0;
    // Matches do not overlap and inserted text is not searched again: replacing "aa" with "b" in
    // "aaa" hits at 0, goes on from 2, keeps the last "a" and ends with "ba" and a count of 1.
    for (size_t hit; (hit = m_str.find(from, pos)) != StdString::npos; pos = hit + from.size()) {
        result.append(m_str, pos, hit - pos);
        result += to;
        ++count;
    }
    if (count > 0) {
        result.append(m_str, pos, StdString::npos);
        m_str.swap(result);
    }
    return count;
}

template <typename CharT>
int CStringT<CharT>::Remove(CharT ch)
{
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

template <typename CharT>
int CStringT<CharT>::Insert(int index, CharT ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

template <typename CharT>
int CStringT<CharT>::Insert(int index, PCXSTR text)
{
    index = std::clamp(index, 0, GetLength());
    if (text != nullptr)
        m_str.insert(static_cast<size_t>(index), text);
    return GetLength();
}

template <typename CharT>
int CStringT<CharT>::Delete(int index, int count)
{
    index = std::max(index, 0);
    // erase cuts a count that runs past the end but throws for a start beyond it, so the index has
    // to be tested here.
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && isSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(CharT ch)
{
    // A set of one character and its terminator; for ch 0 the set is empty and nothing is trimmed.
    const CharT set[2] = {ch, 0};
    return TrimLeft(set);
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(PCXSTR charSet)
{
    size_t n = 0;
    while (n < m_str.size() && inSet(m_str[n], charSet))
        ++n;
    m_str.erase(0, n);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && isSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(CharT ch)
{
    const CharT set[2] = {ch, 0};
    return TrimRight(set);
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(PCXSTR charSet)
{
    size_t n = m_str.size();
    while (n > 0 && inSet(m_str[n - 1], charSet))
        --n;
    m_str.resize(n);
    return *this;
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::Trim()
{
    return TrimRight().TrimLeft();
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::Trim(CharT ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

template <typename CharT>
CStringT<CharT>& CStringT<CharT>::Trim(PCXSTR charSet)
{
    return TrimRight(charSet).TrimLeft(charSet);
}

template <typename CharT>
void CStringT<CharT>::Format(PCXSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

template <typename CharT>
void CStringT<CharT>::AppendFormat(PCXSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

template <typename CharT>
void CStringT<CharT>::FormatV(PCXSTR format, va_list args)
{
    // The new text is complete before m_str is replaced, so an argument may point into this
    // string, as in s.Format(L"%s!", s.GetString()).
    m_str = format != nullptr ? base::FormatWindows(format, args) : StdString();
}

template <typename CharT>
void CStringT<CharT>::AppendFormatV(PCXSTR format, va_list args)
{
    if (format != nullptr)
        m_str += base::FormatWindows(format, args);
}

template <typename CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBuffer(int minLength)
{
    // Growing fills the new part with zeros, which lets ReleaseBuffer find where the written text
    // ends; until then GetLength reports the grown size.
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

template <typename CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

template <typename CharT>
void CStringT<CharT>::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // After GetBuffer(10) on an empty string and writing "abc", the zero is found at 3 and the
        // length becomes 3. With no zero in the buffer the length stays.
        const CharT* zero = std::char_traits<CharT>::find(m_str.data(), m_str.size(), CharT(0));
        m_str.resize(zero != nullptr ? static_cast<size_t>(zero - m_str.data()) : m_str.size());
    } else {
        // The limit means this call can shorten the string but not extend it.
        m_str.resize(std::min(static_cast<size_t>(newLength), m_str.size()));
    }
}

// The member bodies are visible in this unit alone, so another character type would need its own
// line here, and its own helper overloads above.
template class CStringT<char>;
template class CStringT<wchar_t>;
