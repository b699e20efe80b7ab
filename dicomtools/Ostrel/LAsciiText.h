// A text held in one byte a character while every character is ASCII (UIDs, keys, codes,
// paths of plain names), else in wide characters; either way in one block behind a pointer,
// null while empty. A wide CString takes 32 bytes in place and four bytes a character beside;
// this takes 8 bytes and one a character. Reads give a CString; readers that fill a CString in
// place take Fill(), which stores the text back at the end of their full expression.
#pragma once

#include "Ostrel/LTextSlot.h"
#include "Ostrel/OstrelExport.h"
#include "base/CString.h"

#include <memory>
#include <string>

class OSTREL_EXPORT CLAsciiText {
public:
    CLAsciiText() = default;
    CLAsciiText(const CString& text) { Set(text); }  // NOLINT: stands where a CString stood
    CLAsciiText(const CLAsciiText& other);
    CLAsciiText(CLAsciiText&&) noexcept = default;
    CLAsciiText& operator=(const CLAsciiText& other);
    CLAsciiText& operator=(CLAsciiText&&) noexcept = default;
    CLAsciiText& operator=(const CString& text)
    {
        Set(text);
        return *this;
    }
    CLAsciiText& operator=(LPCWSTR text) { return *this = CString(text); }

    CString Get() const;
    operator CString() const { return Get(); }
    // Appends the text to a wide string without a CString in between.
    void AppendTo(std::wstring& out) const;
    bool IsEmpty() const { return !m_block; }
    int GetLength() const;
    void Empty() { m_block.reset(); }
    bool operator==(const CLAsciiText& other) const;
    bool operator==(LPCWSTR text) const;
    bool operator==(const CString& text) const;
    bool operator!=(LPCWSTR text) const { return !(*this == text); }
    template <typename... Args>
    void Format(LPCWSTR format, Args... args)
    {
        CString text;
        text.Format(format, args...);
        Set(text);
    }

    using Slot = CLTextSlot<CLAsciiText>;
    Slot Fill() { return Slot(*this); }
    // The characters stored straight from where a reader holds them, with no CString between.
    void Assign(const wchar_t* text, size_t length);

private:
    friend Slot;
    void Set(const CString& text);
    bool Equals(const wchar_t* text, size_t length) const;

    // A header of the length, its top bit set for wide characters; then the characters and a
    // terminating zero.
    std::unique_ptr<unsigned char[]> m_block;
};
