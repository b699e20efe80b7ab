// Private profile (ini) files with the Windows rules: section and key names compared without
// regard to case, surrounding blanks and one pair of enclosing quotes dropped from values,
// the default answered when the file, the section or the key is missing. Files may be ANSI
// (the ANSI code page), UTF-8 with a byte-order mark or UTF-16LE with a byte-order mark; a
// rewrite keeps the file's encoding and replaces the file as a whole.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

// The integer of a key: leading blanks and a sign are accepted, a "0x" prefix reads hex;
// reading stops at the first character that is not a digit; no digits at all give 0.
PLATFORM_BASE_EXPORT UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue, LPCWSTR fileName);

// Copies the value (or the default) into buffer and answers the characters copied without
// the terminator; a value that does not fit is cut to size - 1 characters. A null key lists
// the keys of the section, a null section lists the section names, each name followed by a
// zero and the list by a second zero (cut lists answer size - 2).
PLATFORM_BASE_EXPORT DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR buffer, DWORD size, LPCWSTR fileName);

// Sets a key, creating the section and the file when missing; a null value removes the key,
// a null key removes the whole section. FALSE when the file cannot be written.
PLATFORM_BASE_EXPORT BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);

inline UINT GetPrivateProfileInt(LPCWSTR section, LPCWSTR key, int defaultValue,
                                 LPCWSTR fileName)
{
    return GetPrivateProfileIntW(section, key, defaultValue, fileName);
}

inline DWORD GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                                     LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    return GetPrivateProfileStringW(section, key, defaultValue, buffer, size, fileName);
}

inline BOOL WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                      LPCWSTR fileName)
{
    return WritePrivateProfileStringW(section, key, value, fileName);
}
