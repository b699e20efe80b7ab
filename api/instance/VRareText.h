// A text field that most records leave empty: a pointer's room, null while empty, instead of a
// whole CString (32 bytes even when empty). A short ASCII text (most codes and numbers of the
// archive's packed texts) is held in that room itself and becomes a CString of its own only
// when a reader asks for one. Reads give the text or an empty one; readers that fill a CString
// in place take Fill(), which writes the text back at the end of their call.
#pragma once

#include "Ostrel/LTextSlot.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>

class CORBANT_EXPORT CVRareText {
public:
    CVRareText() = default;
    CVRareText(const CVRareText& other) { CopyFrom(other); }
    CVRareText& operator=(const CVRareText& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    ~CVRareText()
    {
        if (!IsEmpty())
            Empty();
    }
    CVRareText& operator=(const CString& text)
    {
        Assign(std::wstring_view(text.str()));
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

    // Valid until the text is changed. Readers on several threads at once are safe.
    const CString& Get() const;
    operator const CString&() const { return Get(); }
    LPCWSTR GetString() const { return Get().GetString(); }
    int GetLength() const;
    bool IsEmpty() const { return m_bits.load(std::memory_order_relaxed) == 0; }
    void Empty();
    template <typename... Args>
    void Format(LPCWSTR format, Args... args)
    {
        CString text;
        text.Format(format, args...);
        Set(std::move(text));
    }
    // The characters stored straight from where a reader holds them.
    void Assign(std::wstring_view text);

    // The text as a CString to fill in place, stored back (freed when empty) when the slot goes.
    using Slot = CLTextSlot<CVRareText>;
    Slot Fill() { return Slot(*this); }

private:
    friend Slot;
    void Set(CString text);
    void CopyFrom(const CVRareText& other);
    static const CString& EmptyText();

    // 0 while empty; with the low bit set, a text of up to kInPlace ASCII characters held here
    // (its length times two plus one in the low byte, the characters in the bytes above);
    // otherwise the address of a CString of its own, never an empty one.
    static constexpr int kInPlace = 7;
    mutable std::atomic<std::uintptr_t> m_bits{0};
};
