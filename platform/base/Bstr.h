// System strings for automation (BSTR): wide text with its length kept in front of it, and the
// counted string wrapper _bstr_t that shares one copy between its copies.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

using OLECHAR = wchar_t;
using BSTR = OLECHAR*;

PLATFORM_BASE_EXPORT BSTR SysAllocString(const OLECHAR* text);
PLATFORM_BASE_EXPORT BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLATFORM_BASE_EXPORT void SysFreeString(BSTR text);
PLATFORM_BASE_EXPORT UINT SysStringLen(BSTR text);

class PLATFORM_BASE_EXPORT _bstr_t {
public:
    _bstr_t() noexcept = default;
    _bstr_t(const wchar_t* text);
    _bstr_t(const char* text);  // converted from the ANSI code page
    _bstr_t(const CString& text);
    _bstr_t(BSTR text, bool copy);  // copy false: takes ownership of the system string
    _bstr_t(const _bstr_t& other) noexcept;
    _bstr_t& operator=(const _bstr_t& other) noexcept;
    _bstr_t& operator=(const wchar_t* text);
    ~_bstr_t();

    _bstr_t& operator+=(const _bstr_t& other);
    friend _bstr_t operator+(const _bstr_t& a, const _bstr_t& b) { _bstr_t r(a); r += b; return r; }
    bool operator==(const _bstr_t& other) const;
    bool operator!=(const _bstr_t& other) const { return !(*this == other); }
    bool operator!() const { return length() == 0 && GetBSTR() == nullptr; }

    operator const wchar_t*() const noexcept { return GetBSTR(); }
    operator wchar_t*() const noexcept { return GetBSTR(); }
    BSTR GetBSTR() const noexcept;
    BSTR copy(bool fromOwn = true) const;  // a new system string the caller frees
    unsigned int length() const noexcept;
    void Assign(BSTR text);
    BSTR Detach();

private:
    struct Data;
    static Data* Wrap(BSTR text);
    void Release() noexcept;
    Data* m_data = nullptr;
};
