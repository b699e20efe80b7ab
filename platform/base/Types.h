// Basic Windows types with their Windows sizes, so that code and stored layouts keep the
// widths they were designed for: DWORD, UINT, LONG are 32-bit; WPARAM, LPARAM, LRESULT and
// handles are pointer-sized.
#pragma once

#include "base/BaseExport.h"

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using COLORREF = DWORD;
using LCID = DWORD;
using ATOM = WORD;

using CHAR = char;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The L prefix is pasted on before the argument is expanded, so only a literal works here: _T("a")
// gives L"a", while _T(NAME) gives the identifier LNAME.
#define _T(x) L##x
#define _TEXT(x) L##x

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Red sits in the lowest byte, so RGB(0x11, 0x22, 0x33) is 0x00332211. The top byte stays 0.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// The parameter is pointer-sized so that a WPARAM passes without narrowing; bits above the low 32
// are ignored by both word accessors. For 0x12345678 they give 0x5678 and 0x1234.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    // hi is widened to an unsigned 32-bit value before the shift; as a plain WORD it would promote
    // to int, and 0x8000 or more would run into the sign bit.
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi)
{
    return static_cast<WORD>(lo | (static_cast<WORD>(hi) << 8));
}
// The 32-bit value is zero-extended: words of 0xFFFF and 0xFFFF give 0xFFFFFFFF in a 64-bit
// LPARAM, not -1. The signs come back only through GET_X_LPARAM and GET_Y_LPARAM.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed in an LPARAM (mouse messages).
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp))); }
// The cast to short restores the sign: a y of -5 travels as 0xFFFB and comes back as -5, where
// HIWORD alone would give 65531.
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp))); }

struct PLATFORM_BASE_EXPORT POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct PLATFORM_BASE_EXPORT SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct PLATFORM_BASE_EXPORT RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Join the halves by shifting the high one up 32 bits. The struct is aligned for 32-bit members
// only, so its address may not suit a 64-bit integer.
struct PLATFORM_BASE_EXPORT FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The day of the week comes before the day of the month, which matters to positional initialisers.
struct PLATFORM_BASE_EXPORT SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
