// A text field that most records leave empty: a pointer, null while empty, instead of a whole
// CString (32 bytes even when empty). Reads give the text or an empty one; readers that fill a
// CString in place take Fill(), which writes the text back at the end of their call.
#pragma once

#include "Ostrel/LTextSlot.h"
#include "api/framework/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <utility>

class CORBANT_EXPORT CVRareText {
public:
    CVRareText() = default;
    CVRareText(const CVRareText& other) { Set(other.Get()); }
    CVRareText& operator=(const CVRareText& other)
    {
        if (this != &other)
            Set(other.Get());
        return *this;
    }
    CVRareText& operator=(const CString& text)
    {
        Set(text);
        return *this;
    }
    CVRareText& operator=(CString&& text)
    {
        Set(std::move(text));
        return *this;
    }
    CVRareText& operator=(LPCWSTR text) { return *this = CString(text); }
    CVRareText& operator+=(const CString& text)
    {
        Set(Get() + text);
        return *this;
    }

    const CString& Get() const { return m_text ? *m_text : EmptyText(); }
    operator const CString&() const { return Get(); }
    LPCWSTR GetString() const { return Get().GetString(); }
    int GetLength() const { return Get().GetLength(); }
    bool IsEmpty() const { return !m_text; }
    void Empty() { m_text.reset(); }
    template <typename... Args>
    void Format(LPCWSTR format, Args... args)
    {
        CString text;
        text.Format(format, args...);
        Set(text);
    }

    // The text as a CString to fill in place, stored back (freed when empty) when the slot goes.
    using Slot = CLTextSlot<CVRareText>;
    Slot Fill() { return Slot(*this); }

private:
    friend Slot;
    void Set(CString text);
    static const CString& EmptyText();

    std::unique_ptr<CString> m_text;  // never an empty text
};
