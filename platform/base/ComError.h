// COM result codes and the _com_error exception that COM smart-pointer wrappers throw.
// Only what the layers in place of COM components need: the component calls become plain
// C++ calls, and their failures keep the HRESULT contract.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

using HRESULT = LONG;
using VARIANT_BOOL = SHORT;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The failing HRESULT and, where the component gave one, its description.
class PLATFORM_BASE_EXPORT _com_error {
public:
    explicit _com_error(HRESULT hr, const CString& description = CString()) noexcept
        : m_hr(hr), m_description(description) {}

    HRESULT Error() const noexcept { return m_hr; }
    const CString& Description() const noexcept { return m_description; }
    // The description, or a generic text naming the code when there is none.
    CString ErrorMessage() const;

private:
    HRESULT m_hr;
    CString m_description;
};

// Throws _com_error for a failing result; the wrappers' _com_issue_error.
[[noreturn]] PLATFORM_BASE_EXPORT void _com_issue_error(HRESULT hr, const CString& description = CString());
