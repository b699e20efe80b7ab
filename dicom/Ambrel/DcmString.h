// A narrow byte string for encoded DICOM texts and texts in the local narrow code page.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

#include <string>

class AMBREL_EXPORT CDcmString {
public:
    CDcmString() = default;
    CDcmString(const char* text);
    CDcmString(char ch);
    CDcmString(const CString& text);   // converted with the thread's ANSI code page
    CDcmString(const CDcmString&) = default;
    CDcmString(CDcmString&&) noexcept = default;
    explicit CDcmString(std::string bytes) : m_str(std::move(bytes)) {}

    CDcmString& operator=(const char* text);
    CDcmString& operator=(char ch);
    CDcmString& operator=(const CString& text);
    CDcmString& operator=(const CDcmString&) = default;
    CDcmString& operator=(CDcmString&&) noexcept = default;

    void Empty() { m_str.clear(); }

    // The bytes with a terminating zero, valid while the string is unchanged.
    operator const char*() const { return m_str.c_str(); }
    // The bytes read as the thread's ANSI code page.
    operator CString() const;

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }

    const std::string& str() const { return m_str; }

private:
    std::string m_str;
};
