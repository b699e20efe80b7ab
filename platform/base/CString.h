// MFC-style strings: CStringW (CString, wide) and CStringA (narrow). Conversions between the
// two go through the thread's ANSI code page. Format follows the Windows rules: in a wide
// format %s is a wide string and %S a narrow one, %d and %ld take 32-bit integers, %I64d and
// %lld 64-bit ones, %Id pointer-sized ones.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

// XCHAR is the string's own character type and YCHAR the other one; overloads taking YCHAR
// convert. Constructors and assignments take null text as empty. Lengths and positions are int and
// count CharT units, not letters: an accented letter stored as two bytes in a narrow string counts
// as 2.
template <typename CharT>
class PLATFORM_BASE_EXPORT CStringT {
public:
    using XCHAR = CharT;
    using PCXSTR = const CharT*;
    using PXSTR = CharT*;
    using YCHAR = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
    using PCYSTR = const YCHAR*;
    using StdString = std::basic_string<CharT>;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    CStringT(PCXSTR text);                       // null gives an empty string
    CStringT(PCXSTR text, int length);
    CStringT(PCYSTR text);                       // converted with the thread's ANSI code page
    CStringT(PCYSTR text, int length);
    CStringT(const CStringT<YCHAR>& other);
    // Explicit, so a lone character does not silently become a string where one is expected.
    explicit CStringT(CharT ch, int repeat = 1);
    CStringT(const StdString& text) : m_str(text) {}
    CStringT(StdString&& text) noexcept : m_str(std::move(text)) {}
    explicit CStringT(std::basic_string_view<CharT> text) : m_str(text) {}

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR text);
    CStringT& operator=(PCYSTR text);
    CStringT& operator=(const CStringT<YCHAR>& other);
    CStringT& operator=(CharT ch);

    CStringT& operator+=(const CStringT& text) { m_str += text.m_str; return *this; }
    CStringT& operator+=(PCXSTR text);
    // Converts text into a temporary string and appends that; null adds nothing.
    CStringT& operator+=(PCYSTR text) { return *this += CStringT(text); }
    CStringT& operator+=(CharT ch) { m_str += ch; return *this; }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    CharT GetAt(int index) const;
    void SetAt(int index, CharT ch);
    // Returns a copy of the character, so changes go through SetAt; an index outside the text
    // reads as 0.
    CharT operator[](int index) const { return GetAt(index); }
    PCXSTR GetString() const { return m_str.c_str(); }
    // The pointer looks into m_str and holds until the string is changed or destroyed; it is not
    // null even for an empty string.
    operator PCXSTR() const { return m_str.c_str(); }
    const StdString& str() const { return m_str; }

    int Compare(PCXSTR other) const;
    int CompareNoCase(PCXSTR other) const;
    // Orders by character value like Compare, not by the sorting rules of a language.
    int Collate(PCXSTR other) const { return Compare(other); }
    int CollateNoCase(PCXSTR other) const { return CompareNoCase(other); }

    CStringT Mid(int first) const;
    CStringT Mid(int first, int count) const;
    CStringT Left(int count) const;
    CStringT Right(int count) const;
    CStringT SpanIncluding(PCXSTR charSet) const;
    CStringT SpanExcluding(PCXSTR charSet) const;
    CStringT Tokenize(PCXSTR tokens, int& start) const;

    int Find(CharT ch, int start = 0) const;
    int Find(PCXSTR sub, int start = 0) const;
    int ReverseFind(CharT ch) const;
    int FindOneOf(PCXSTR charSet) const;

    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    // Replace and Remove return the number of places changed, Insert and Delete the new length.
    int Replace(CharT oldCh, CharT newCh);
    int Replace(PCXSTR oldText, PCXSTR newText);
    int Remove(CharT ch);
    int Insert(int index, CharT ch);
    int Insert(int index, PCXSTR text);
    int Delete(int index, int count = 1);

    CStringT& Trim();
    CStringT& Trim(CharT ch);
    CStringT& Trim(PCXSTR charSet);
    CStringT& TrimLeft();
    CStringT& TrimLeft(CharT ch);
    CStringT& TrimLeft(PCXSTR charSet);
    CStringT& TrimRight();
    CStringT& TrimRight(CharT ch);
    CStringT& TrimRight(PCXSTR charSet);

    void Format(PCXSTR format, ...);
    void AppendFormat(PCXSTR format, ...);
    void FormatV(PCXSTR format, va_list args);
    void AppendFormatV(PCXSTR format, va_list args);

    // A writable buffer of at least minLength characters plus the terminator; the length is
    // fixed by ReleaseBuffer (-1: up to the first zero).
    PXSTR GetBuffer(int minLength = 0);
    // The length is set at once, cutting or zero-filling the text, so ReleaseBuffer is needed just
    // when less is written.
    PXSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    // Reserves room without changing the length; a negative value counts as 0.
    void Preallocate(int length) { m_str.reserve(static_cast<size_t>(length > 0 ? length : 0)); }

    void Append(PCXSTR text, int length) { if (text != nullptr && length > 0) m_str.append(text, static_cast<size_t>(length)); }
    void AppendChar(CharT ch) { m_str += ch; }

    // The left operand is copied and the right one appended, so neither argument changes; a null
    // pointer on either side adds nothing.
    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, CharT b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(CharT a, const CStringT& b) { CStringT r(a); r += b; return r; }

    // Two strings are compared over their full length, zeros inside included, while the pointer
    // forms stop at the pointer's first zero. A string holding 'a', 0, 'b' therefore equals its
    // copy but not its own GetString().
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return a.m_str != b.m_str; }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return a.Compare(b) != 0; }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return b.Compare(a) != 0; }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.m_str < b.m_str; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
    // This and the two forms below are derived from < on the stored text, so they cannot disagree
    // with it.
    friend bool operator>(const CStringT& a, const CStringT& b) { return b.m_str < a.m_str; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return !(b.m_str < a.m_str); }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return !(a.m_str < b.m_str); }

private:
    StdString m_str;
};

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;

using CStringA = CStringT<char>;
using CStringW = CStringT<wchar_t>;
using CString = CStringW;

namespace std {
// Lets strings serve as keys in unordered containers. It hashes the full text, the same that ==
// compares between two strings, so equal keys hash alike; keys that differ in case stay distinct.
template <typename CharT>
struct hash<CStringT<CharT>> {
    size_t operator()(const CStringT<CharT>& s) const noexcept
    {
        return hash<basic_string<CharT>>()(s.str());
    }
};
} // namespace std

namespace base {
// Windows-rule formatting into a standard string (the engine behind CString::Format).
PLATFORM_BASE_EXPORT std::wstring FormatWindows(const wchar_t* format, va_list args);
PLATFORM_BASE_EXPORT std::string FormatWindows(const char* format, va_list args);
} // namespace base
