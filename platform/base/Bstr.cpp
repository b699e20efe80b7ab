/*
 * Keeps an automation string in one malloc block, a byte count followed by the characters and a
 * terminating zero, and hands out a pointer to the characters, so the length is read by stepping
 * back from it. _bstr_t wraps such a string in a counted record that its copies share; changing
 * one wrapper gives it a new record and leaves the others on the old one. A null m_data stands for
 * no string.
 */
#include "base/Bstr.h"

#include "base/CodePage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The extra character is the terminator, which the stored count leaves out: with a 4-byte UINT
    // and wchar_t, "abc" takes 4 + 16 bytes and stores 12.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(UINT) + (length + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const UINT bytes = length * static_cast<UINT>(sizeof(OLECHAR));
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(UINT));
    if (text)
        std::memcpy(chars, text, length * sizeof(OLECHAR));
    else
        std::memset(chars, 0, length * sizeof(OLECHAR));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text)
{
    return text ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<unsigned char*>(text) - sizeof(UINT));
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    UINT bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(UINT), sizeof bytes);
    return bytes / static_cast<UINT>(sizeof(OLECHAR));
}

struct _bstr_t::Data {
    BSTR text;
    std::atomic<int> refs{1};
};

_bstr_t::Data* _bstr_t::Wrap(BSTR text)
{
    return text ? new Data{text} : nullptr;
}

_bstr_t::_bstr_t(const wchar_t* text) : m_data(Wrap(SysAllocString(text))) {}

_bstr_t::_bstr_t(const char* text)
{
    if (text) {
        const std::wstring wide = base::ToWide(text);
        m_data = Wrap(SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size())));
    }
}

_bstr_t::_bstr_t(const CString& text)
    : m_data(Wrap(SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()))))
{
}

// With copy set, a null text becomes an empty string, since a block is allocated even for length
// 0; without it null stays null.
_bstr_t::_bstr_t(BSTR text, bool copy)
    : m_data(Wrap(copy ? SysAllocStringLen(text, SysStringLen(text)) : text))
{
}

_bstr_t::_bstr_t(const _bstr_t& other) noexcept : m_data(other.m_data)
{
    if (m_data)
        ++m_data->refs;
}

_bstr_t& _bstr_t::operator=(const _bstr_t& other) noexcept
{
    // Counting the new share before dropping the old one keeps the data alive in s = s.
    if (other.m_data)
        ++other.m_data->refs;
    Release();
    m_data = other.m_data;
    return *this;
}

_bstr_t& _bstr_t::operator=(const wchar_t* text)
{
    return *this = _bstr_t(text);
}

_bstr_t::~_bstr_t()
{
    Release();
}

void _bstr_t::Release() noexcept
{
    if (m_data && --m_data->refs == 0) {
        SysFreeString(m_data->text);
        delete m_data;
    }
    m_data = nullptr;
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other)
{
    const UINT a = length();
    const UINT b = other.length();
    // Joined before the old text is released, so s += s can still read it.
    BSTR joined = SysAllocStringLen(nullptr, a + b);
    if (!joined)
        throw std::bad_alloc();
    if (a)
        std::memcpy(joined, GetBSTR(), a * sizeof(OLECHAR));
    if (b)
        std::memcpy(joined + a, other.GetBSTR(), b * sizeof(OLECHAR));
    Assign(nullptr);
    m_data = Wrap(joined);
    return *this;
}

bool _bstr_t::operator==(const _bstr_t& other) const
{
    const UINT n = length();
    // No string equals an empty one, and the length test keeps null pointers out of wmemcmp.
    return n == other.length() && (n == 0 || std::wmemcmp(GetBSTR(), other.GetBSTR(), n) == 0);
}

BSTR _bstr_t::GetBSTR() const noexcept
{
    return m_data ? m_data->text : nullptr;
}

BSTR _bstr_t::copy(bool) const
{
    return m_data ? SysAllocStringLen(m_data->text, length()) : nullptr;
}

unsigned int _bstr_t::length() const noexcept
{
    return m_data ? SysStringLen(m_data->text) : 0;
}

void _bstr_t::Assign(BSTR text)
{
    Release();
    m_data = Wrap(text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr);
}

BSTR _bstr_t::Detach()
{
    BSTR text = nullptr;
    // A sole owner gives up its system string and deletes just the record; otherwise the caller
    // gets a copy and the other sharers keep theirs.
    if (m_data && m_data->refs == 1) {
        text = m_data->text;
        delete m_data;
        m_data = nullptr;
    } else {
        text = copy();
        Release();
    }
    return text;
}
