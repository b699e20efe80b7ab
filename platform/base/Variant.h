// Automation variants, with the value types the layers above need, one-dimensional safe arrays
// and the _variant_t wrapper. Conversions follow the "C" conventions (decimal point "."),
// never the user's locale, so stored values read the same everywhere.
#pragma once

#include "base/BaseExport.h"
#include "base/Bstr.h"
#include "base/ComError.h"

#include <cstdint>

using VARTYPE = USHORT;
using DATE = double;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
};

constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);

// The 16-byte decimal: a 96-bit magnitude scaled by 10^-scale.
struct tagDEC {
    USHORT wReserved = 0;
    BYTE scale = 0;
    BYTE sign = 0;  // 0x80 for negative
    ULONG Hi32 = 0;
    std::uint64_t Lo64 = 0;
};
using DECIMAL = tagDEC;
constexpr BYTE DECIMAL_NEG = 0x80;

union CY {
    std::int64_t int64;  // the value times 10,000
};

// One-dimensional arrays only: what the database and spreadsheet layers exchange.
struct SAFEARRAY {
    USHORT cDims = 1;
    ULONG cbElements = 0;
    LONG lLbound = 0;
    ULONG cElements = 0;
    VARTYPE vt = VT_EMPTY;
    void* pvData = nullptr;
};

struct VARIANT {
    VARTYPE vt;
    union {
        LONG lVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        CHAR cVal;
        BYTE bVal;
        USHORT uiVal;
        ULONG ulVal;
        std::int64_t llVal;
        std::uint64_t ullVal;
        INT intVal;
        UINT uintVal;
        DATE date;
        CY cyVal;
        HRESULT scode;
        SAFEARRAY* parray;
    };
    DECIMAL decVal;  // beside the union: this layer does not overlay it on the header
};

PLATFORM_BASE_EXPORT void VariantInit(VARIANT* variant);
// Frees what the variant owns (its system string or array) and leaves it empty.
PLATFORM_BASE_EXPORT HRESULT VariantClear(VARIANT* variant);
PLATFORM_BASE_EXPORT HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// flags are accepted and ignored: conversions never depend on the user's locale.
PLATFORM_BASE_EXPORT HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags,
                                               VARTYPE type);

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

PLATFORM_BASE_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
// A vector of numbers or bytes to the new count and lower bound; elements past the old count
// are zero. Arrays of variants are refused (E_INVALIDARG).
PLATFORM_BASE_EXPORT HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound);
PLATFORM_BASE_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* array);
PLATFORM_BASE_EXPORT HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** target);
// Stores a copy of *value (a VARIANT* for VT_VARIANT arrays, a byte for VT_UI1 arrays).
PLATFORM_BASE_EXPORT HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, const void* value);
PLATFORM_BASE_EXPORT HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* index, void* value);
PLATFORM_BASE_EXPORT HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dimension, LONG* bound);
PLATFORM_BASE_EXPORT HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dimension, LONG* bound);

// Owns its VARIANT; copies copy the value (strings and arrays included).
class PLATFORM_BASE_EXPORT _variant_t : public VARIANT {
public:
    _variant_t() noexcept { VariantInit(this); }
    _variant_t(const VARIANT& other);
    _variant_t(const _variant_t& other);
    _variant_t(_variant_t&& other) noexcept;
    _variant_t(short value, VARTYPE type = VT_I2);
    _variant_t(long value, VARTYPE type = VT_I4);  // VT_I4 or VT_ERROR
    _variant_t(int value);
    _variant_t(double value, VARTYPE type = VT_R8);  // VT_R8 or VT_DATE
    _variant_t(bool value);
    _variant_t(long long value);  // VT_I8
    _variant_t(const wchar_t* text);
    _variant_t(const _bstr_t& text);
    _variant_t(const CString& text);
    _variant_t(const DECIMAL& value);
    ~_variant_t() { VariantClear(this); }

    _variant_t& operator=(const _variant_t& other);
    _variant_t& operator=(_variant_t&& other) noexcept;
    _variant_t& operator=(const VARIANT& other);

    void Clear() { VariantClear(this); }
    // Takes the array; the variant becomes VT_ARRAY | element type.
    void AttachArray(SAFEARRAY* array, VARTYPE elementType);
    SAFEARRAY* DetachArray();
    // Converts in place; throws _com_error when the value cannot be converted.
    void ChangeType(VARTYPE type, const _variant_t* source = nullptr);
    bool IsMissing() const { return vt == VT_ERROR && scode == DISP_E_PARAMNOTFOUND; }
};

// The missing-argument variant (VT_ERROR, DISP_E_PARAMNOTFOUND).
PLATFORM_BASE_EXPORT const _variant_t& VariantMissing();
#define vtMissing (VariantMissing())

namespace base {
// The text a variant of a number, date or boolean converts to ("." decimal point, dates
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" without time).
PLATFORM_BASE_EXPORT CString DecimalToText(const DECIMAL& value);
PLATFORM_BASE_EXPORT bool TextToDecimal(const wchar_t* text, DECIMAL& value);
PLATFORM_BASE_EXPORT CString DateToText(DATE date);
// The number a text starts with (after blanks), "." as the decimal point; false without one.
PLATFORM_BASE_EXPORT bool ParseLeadingReal(const wchar_t* text, double& value);
} // namespace base
