/*
 * Implements the automation VARIANT, its one-dimensional arrays and the _variant_t wrapper.
 * Conversions go from the source variant through a common Number, or straight to text, date or
 * decimal where a number would lose something, and then into a fresh variant that replaces the
 * target only on success. A variant owns its string or array: copies are deep, moves leave the
 * source empty, and clearing frees the content. The C-style functions report failure by HRESULT,
 * which the wrapper turns into a raised COM error.
 */
#include "base/Variant.h"

#include "base/OleDateTime.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>

namespace {

using Magnitude = unsigned __int128;

// 0 means that arrays of this type are not supported; SafeArrayCreateVector then returns null.
ULONG ElementSize(VARTYPE type)
{
    switch (type) {
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_UI1: case VT_I1: return 1;
    default: return 0;
    }
}

// A DECIMAL is a 96-bit unsigned integer, a sign flag and a count of decimal places; the integer
// is joined here from its high 32 and low 64 bits.
Magnitude DecimalMagnitude(const DECIMAL& d)
{
    return (static_cast<Magnitude>(d.Hi32) << 64) | d.Lo64;
}

// Writes the magnitude only; sign and scale are the caller's to set. Bits above 96 would be lost,
// so callers keep m within kDecimalMax.
void SetDecimalMagnitude(DECIMAL& d, Magnitude m)
{
    d.Lo64 = static_cast<std::uint64_t>(m);
    d.Hi32 = static_cast<ULONG>(m >> 64);
}

// 2^96 - 1, a number of 29 digits.
constexpr Magnitude kDecimalMax = (static_cast<Magnitude>(1) << 96) - 1;

long double DecimalToReal(const DECIMAL& d)
{
    long double v = static_cast<long double>(DecimalMagnitude(d));
    for (int i = 0; i < d.scale; ++i)
        v /= 10;
    return (d.sign & DECIMAL_NEG) ? -v : v;
}

bool RealToDecimal(long double v, DECIMAL& d)
{
    if (!std::isfinite(v))
        return false;
    char text[80];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::general, 15);
    const std::wstring wide(text, end.ptr);
    return base::TextToDecimal(wide.c_str(), d);
}

// Shortest text that reads back as the same double, with "." whatever the locale.
std::wstring RealText(double v)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v);
    return std::wstring(text, end.ptr);
}

// A real number in plain decimal notation, parsed without the locale; the whole text or,
// for a prefix parse, as much as forms a number.
bool ParseRealText(const wchar_t* text, long double& value, const wchar_t** stop)
{
    std::string ascii;
    // Stops at the first non-ASCII character, so that each char matches one wchar_t and an offset
    // in the copy is valid in the original text.
    for (const wchar_t* p = text; *p && *p < 128; ++p)
        ascii += static_cast<char>(*p);
    const char* begin = ascii.c_str();
    // from_chars does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    double parsed = 0;
    const auto result = std::from_chars(begin, ascii.c_str() + ascii.size(), parsed, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    // Measured from the start of the copy, not from begin, so a skipped plus sign is counted.
    if (stop)
        *stop = text + (result.ptr - ascii.c_str());
    return true;
}

// The numeric value of a scalar variant, as an integer when it is one.
struct Number {
    bool isInteger = true;
    bool isUnsigned = false;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    long double r = 0;
};

// Tries signed 64-bit, then unsigned 64-bit, then a real, so that integers stay exact as long as
// possible: "9223372036854775808" is one too large for the signed form and is kept in u.
// Surrounding white space is allowed; blank text fails.
bool ParseNumberText(const wchar_t* text, Number& n)
{
    if (!text)
        return false;
    std::wstring s(text);
    while (!s.empty() && std::iswspace(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::iswspace(s[start]))
        ++start;
    s = s.substr(start);
    if (s.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstoll reports overflow only through errno and does not reset it on success, so an old
    // value has to be cleared first.
    errno = 0;
    const long long i = std::wcstoll(s.c_str(), &end, 10);
    if (*end == 0 && errno == 0) {
        n.i = i;
        n.r = static_cast<long double>(i);
        return true;
    }
    // wcstoull accepts a minus sign and wraps the value round, so negative text must not reach it.
    if (s[0] != L'-') {
        errno = 0;
        const unsigned long long u = std::wcstoull(s.c_str(), &end, 10);
        if (*end == 0 && errno == 0) {
            n.isUnsigned = true;
            n.u = u;
            n.r = static_cast<long double>(u);
            return true;
        }
    }
    // Only plain decimal notation: no hexadecimal, no infinities.
    for (wchar_t c : s)
        if (!(std::iswdigit(c) || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E'))
            return false;
    long double r = 0;
    const wchar_t* stop = nullptr;
    if (!ParseRealText(s.c_str(), r, &stop) || *stop != 0)
        return false;
    n.isInteger = false;
    n.r = r;
    return true;
}

// Accepts "2024-05-01" or "2024-05-01 13:45:10", the forms DateToText writes. A time without
// seconds fails, because the second scan then leaves text over.
bool ParseDateText(const wchar_t* text, DATE& date)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (!text)
        return false;
    int got = std::swscanf(text, L"%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used);
    if (got != 6) {
        // The failed first scan may have filled some of the time fields, so they are reset before
        // the date is read alone.
        h = mi = s = used = 0;
        got = std::swscanf(text, L"%4d-%2d-%2d%n", &y, &mo, &d, &used);
        if (got != 3)
            return false;
    }
    // Fractions of a second, as some writers give them, are dropped.
    const wchar_t* rest = text + used;
    if (*rest == L'.')
        while (std::iswdigit(*++rest)) {
        }
    if (*rest)
        return false;
    COleDateTime value;
    // SetDateTime refuses fields that make no valid date.
    if (value.SetDateTime(y, mo, d, h, mi, s) != 0)
        return false;
    date = value;
    return true;
}

// Expects a Number in its default state, since most cases set only i. An empty variant counts as
// 0, true as -1; currency is stored in ten-thousandths, so 15000 is 1.5.
HRESULT ToNumber(const VARIANT& v, Number& n)
{
    switch (v.vt) {
    case VT_EMPTY: n.i = 0; return S_OK;
    case VT_I2: n.i = v.iVal; break;
    case VT_I4: n.i = v.lVal; break;
    case VT_INT: n.i = v.intVal; break;
    case VT_I1: n.i = v.cVal; break;
    case VT_UI1: n.i = v.bVal; break;
    case VT_UI2: n.i = v.uiVal; break;
    case VT_UI4: n.i = v.ulVal; break;
    case VT_UINT: n.i = v.uintVal; break;
    case VT_I8: n.i = v.llVal; break;
    case VT_BOOL: n.i = v.boolVal ? -1 : 0; break;
    case VT_UI8: n.isUnsigned = true; n.u = v.ullVal; n.r = static_cast<long double>(v.ullVal); return S_OK;
    case VT_R4: n.isInteger = false; n.r = v.fltVal; return S_OK;
    case VT_R8: case VT_DATE: n.isInteger = false; n.r = v.dblVal; return S_OK;
    case VT_CY: n.isInteger = false; n.r = static_cast<long double>(v.cyVal.int64) / 10000; return S_OK;
    case VT_DECIMAL: n.isInteger = false; n.r = DecimalToReal(v.decVal); return S_OK;
    case VT_BSTR: return ParseNumberText(v.bstrVal, n) ? S_OK : DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
    }
    n.r = static_cast<long double>(n.i);
    return S_OK;
}

// Converts with a range check against T, signed, unsigned and real numbers each in their own way.
// For an unsigned T the minimum is 0, so a negative number is an overflow rather than a wrapped
// value.
template <typename T>
HRESULT IntegerOf(const Number& n, T& out)
{
    long double r = n.r;
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. Rounding comes before the range check, so 255.4 still fits a byte and 255.5 does not.
    if (!n.isInteger)
        r = std::nearbyint(r);  // banker's rounding, as automation conversions round
    if (n.isInteger && !n.isUnsigned) {
        // The upper limit is compared unsigned because the maximum of a 64-bit unsigned T does not
        // fit the signed type; the n.i > 0 test keeps negative values out of that cast.
        if (n.i < static_cast<std::int64_t>(std::numeric_limits<T>::min())
            || (n.i > 0 && static_cast<std::uint64_t>(n.i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(n.i);
        return S_OK;
    }
    if (n.isUnsigned) {
        if (n.u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(n.u);
        return S_OK;
    }
    if (r < static_cast<long double>(std::numeric_limits<T>::min())
        || r > static_cast<long double>(std::numeric_limits<T>::max()))
        return DISP_E_OVERFLOW;
    out = static_cast<T>(r);
    return S_OK;
}

// Without the printf machinery that std::to_wstring goes through: this runs for every value.
template <typename T>
std::wstring IntegerText(T value)
{
    // Enough for 20 digits, or 19 digits and a sign, the longest 64-bit values.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value);
    return std::wstring(digits, end.ptr);
}

HRESULT ToText(const VARIANT& v, std::wstring& text)
{
    switch (v.vt) {
    case VT_EMPTY: text.clear(); return S_OK;
    case VT_BSTR: text = v.bstrVal ? v.bstrVal : L""; return S_OK;
    case VT_R4: text = RealText(v.fltVal); return S_OK;
    case VT_R8: text = RealText(v.dblVal); return S_OK;
    case VT_DATE: text = base::DateToText(v.date).GetString(); return S_OK;
    case VT_DECIMAL: text = base::DecimalToText(v.decVal).GetString(); return S_OK;
    // Currency is written as a decimal with four places, which avoids floating point: 15000 gives
    // "1.5".
    case VT_CY: {
        DECIMAL d;
        d.scale = 4;
        d.sign = v.cyVal.int64 < 0 ? DECIMAL_NEG : 0;
        // Negated in 128 bits, because the smallest 64-bit integer has no positive counterpart in
        // its own type.
        SetDecimalMagnitude(d, static_cast<Magnitude>(v.cyVal.int64 < 0 ? -static_cast<__int128>(v.cyVal.int64) : v.cyVal.int64));
        text = base::DecimalToText(d).GetString();
        return S_OK;
    }
    // Handled here because the common path below prints n.i, which stays 0 for unsigned 64-bit
    // values.
    case VT_UI8: text = IntegerText(v.ullVal); return S_OK;
    default: break;
    }
    // What is left are the smaller integers, the signed 64-bit ones and booleans; true becomes
    // "-1".
    Number n;
    const HRESULT hr = ToNumber(v, n);
    if (FAILED(hr) || !n.isInteger)
        return DISP_E_TYPEMISMATCH;
    text = IntegerText(n.i);
    return S_OK;
}

// Fills only the value member of out; the caller sets vt after success.
HRESULT ConvertScalar(VARIANT& out, const VARIANT& in, VARTYPE type)
{
    if (in.vt == VT_NULL || (in.vt & VT_ARRAY) || in.vt == VT_ERROR)
        return (type == VT_NULL && in.vt == VT_NULL) ? S_OK : DISP_E_TYPEMISMATCH;
    if (type == VT_BSTR) {
        std::wstring text;
        const HRESULT hr = ToText(in, text);
        if (SUCCEEDED(hr))
            out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return hr;
    }
    if (type == VT_DATE && in.vt == VT_BSTR) {
        // Text that is no date falls through to the number path, so "45000.5" is taken as a day
        // count with a fraction.
        if (ParseDateText(in.bstrVal, out.date))
            return S_OK;
    }
    // Text goes directly to a decimal, because a double on the way would keep only about 15 to 17
    // of up to 29 digits.
    if (type == VT_DECIMAL && in.vt == VT_BSTR)
        return base::TextToDecimal(in.bstrVal, out.decVal) ? S_OK : DISP_E_TYPEMISMATCH;
    if (type == VT_DECIMAL && in.vt == VT_DECIMAL) {
        out.decVal = in.decVal;
        return S_OK;
    }
    Number n;
    const HRESULT hr = ToNumber(in, n);
    if (FAILED(hr))
        return hr;
    switch (type) {
    case VT_EMPTY: return S_OK;
    case VT_I2: return IntegerOf(n, out.iVal);
    case VT_I4: return IntegerOf(n, out.lVal);
    case VT_INT: return IntegerOf(n, out.intVal);
    case VT_I1: return IntegerOf(n, out.cVal);
    case VT_UI1: return IntegerOf(n, out.bVal);
    case VT_UI2: return IntegerOf(n, out.uiVal);
    case VT_UI4: return IntegerOf(n, out.ulVal);
    case VT_UINT: return IntegerOf(n, out.uintVal);
    case VT_I8: return IntegerOf(n, out.llVal);
    case VT_UI8: return IntegerOf(n, out.ullVal);
    // Each kind of number is tested in the member that holds it exactly, and any nonzero value
    // gives VARIANT_TRUE.
    case VT_BOOL: out.boolVal = (n.isUnsigned ? n.u != 0 : (n.isInteger ? n.i != 0 : n.r != 0)) ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_R4: out.fltVal = static_cast<float>(n.r); return S_OK;
    case VT_R8: case VT_DATE: out.dblVal = static_cast<double>(n.r); return S_OK;
    case VT_CY: {
        const long double scaled = std::nearbyint(n.r * 10000);
        // The limit lies a little below the 64-bit maximum of about 9.223e18, so the cast below
        // stays in range.
        if (std::fabs(scaled) > 9.2e18L)
            return DISP_E_OVERFLOW;
        out.cyVal.int64 = static_cast<std::int64_t>(scaled);
        return S_OK;
    }
    case VT_DECIMAL:
        if (n.isInteger) {
            out.decVal = DECIMAL();
            out.decVal.sign = (!n.isUnsigned && n.i < 0) ? DECIMAL_NEG : 0;
            // The negation is done in 128 bits so that the smallest 64-bit integer also gets its
            // magnitude.
            SetDecimalMagnitude(out.decVal, n.isUnsigned ? n.u : static_cast<std::uint64_t>(n.i < 0 ? -static_cast<__int128>(n.i) : n.i));
            return S_OK;
        }
        return RealToDecimal(n.r, out.decVal) ? S_OK : DISP_E_OVERFLOW;
    default: return DISP_E_BADVARTYPE;
    }
}

} // namespace

// Overwrites without freeing anything. Use it for raw storage or for content whose ownership has
// moved elsewhere; otherwise VariantClear is needed.
void VariantInit(VARIANT* variant)
{
    if (variant) {
        variant->vt = VT_EMPTY;
        variant->ullVal = 0;
        variant->decVal = DECIMAL();
    }
}

// Leaves the variant as VT_EMPTY, so clearing it twice is harmless. Array elements are released
// through SafeArrayDestroy, which calls back here for arrays of variants.
HRESULT VariantClear(VARIANT* variant)
{
    if (!variant)
        return E_INVALIDARG;
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    else if (variant->vt & VT_ARRAY)
        SafeArrayDestroy(variant->parray);
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    // The deep copy is completed before the target is cleared. A failed array copy therefore
    // leaves the target as it was, and the source may even be an element of the array that the
    // target holds.
    VARIANT copy = *source;
    // The length is passed on, so embedded null characters survive; a null string stays null.
    if (source->vt == VT_BSTR)
        copy.bstrVal = source->bstrVal ? SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal)) : nullptr;
    else if (source->vt & VT_ARRAY) {
        const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(hr))
            return hr;
    }
    VariantClear(target);
    *target = copy;
    return S_OK;
}

// Target and source may be the same variant: the result is built in out first, and the old content
// is released only after success. On failure the target keeps its value and type.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT, VARTYPE type)
{
    if (!target || !source)
        return E_INVALIDARG;
    if (source->vt == type)
        return target == source ? S_OK : VariantCopy(target, source);
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = ConvertScalar(out, *source, type);
    if (FAILED(hr))
        return hr;
    out.vt = type;
    VariantClear(target);
    *target = out;
    return S_OK;
}

// Returns null for an unsupported element type or when memory runs out. The elements start as zero
// bytes or empty variants; with a count of 0 pvData is null.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count)
{
    const ULONG size = ElementSize(type);
    if (size == 0)
        return nullptr;
    auto* array = new (std::nothrow) SAFEARRAY;
    if (!array)
        return nullptr;
    array->vt = type;
    array->cbElements = size;
    array->lLbound = lowerBound;
    array->cElements = count;
    array->pvData = count ? std::calloc(count, size) : nullptr;
    if (count && !array->pvData) {
        delete array;
        return nullptr;
    }
    // The elements must be valid empty variants, since VariantCopy and SafeArrayDestroy clear them
    // later.
    if (type == VT_VARIANT)
        for (ULONG i = 0; i < count; ++i)
            VariantInit(static_cast<VARIANT*>(array->pvData) + i);
    return array;
}

// Resizes in place, keeps the leading elements and zeroes new ones. Arrays of variants are
// refused, since moving raw bytes would neither release dropped elements nor initialise added
// ones.
HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound)
{
    if (!array || !bound || array->vt == VT_VARIANT)
        return E_INVALIDARG;
    const size_t size = array->cbElements, count = bound->cElements;
    // Handled apart because realloc with size 0 may return null, which would look like a lack of
    // memory.
    if (count == 0) {
        std::free(array->pvData);
        array->pvData = nullptr;
    } else if (count != array->cElements) {
        void* data = std::realloc(array->pvData, count * size);
        // realloc leaves the old block valid when it fails, and no field has changed yet, so the
        // array remains usable.
        if (!data)
            return E_OUTOFMEMORY;
        if (count > array->cElements)
            std::memset(static_cast<char*>(data) + array->cElements * size, 0, (count - array->cElements) * size);
        array->pvData = data;
    }
    array->cElements = bound->cElements;
    array->lLbound = bound->lLbound;
    return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    // The elements may own strings or arrays of their own, so they are cleared before their
    // storage goes.
    if (array->vt == VT_VARIANT)
        for (ULONG i = 0; i < array->cElements; ++i)
            VariantClear(static_cast<VARIANT*>(array->pvData) + i);
    std::free(array->pvData);
    delete array;
    return S_OK;
}

// A null source succeeds with a null target, so a variant that holds a null array can be copied.
HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** target)
{
    if (!target)
        return E_INVALIDARG;
    *target = nullptr;
    if (!source)
        return S_OK;
    SAFEARRAY* copy = SafeArrayCreateVector(source->vt, source->lLbound, source->cElements);
    if (!copy)
        return E_OUTOFMEMORY;
    if (source->vt == VT_VARIANT) {
        for (ULONG i = 0; i < source->cElements; ++i) {
            const HRESULT hr = VariantCopy(static_cast<VARIANT*>(copy->pvData) + i,
                                           static_cast<const VARIANT*>(source->pvData) + i);
            if (FAILED(hr)) {
                // Elements not reached yet are still empty variants, so the partial copy can be
                // destroyed as a whole.
                SafeArrayDestroy(copy);
                return hr;
            }
        }
    } else if (source->cElements) {
        std::memcpy(copy->pvData, source->pvData, static_cast<size_t>(source->cElements) * source->cbElements);
    }
    *target = copy;
    return S_OK;
}

// The index counts from the array's lower bound: with a bound of 1, index 1 is the first element.
// For variants the old element is released and value is copied deeply; otherwise value must point
// to cbElements bytes.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, const void* value)
{
    if (!array || !index || !value)
        return E_INVALIDARG;
    // Subtracted in 64 bits, because the distance between two 32-bit values can exceed 32 bits.
    const long long at = static_cast<long long>(*index) - array->lLbound;
    if (at < 0 || at >= array->cElements)
        return DISP_E_BADINDEX;
    if (array->vt == VT_VARIANT)
        return VariantCopy(static_cast<VARIANT*>(array->pvData) + at, static_cast<const VARIANT*>(value));
    std::memcpy(static_cast<BYTE*>(array->pvData) + at * array->cbElements, value, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const LONG* index, void* value)
{
    if (!array || !index || !value)
        return E_INVALIDARG;
    const long long at = static_cast<long long>(*index) - array->lLbound;
    if (at < 0 || at >= array->cElements)
        return DISP_E_BADINDEX;
    if (array->vt == VT_VARIANT) {
        auto* out = static_cast<VARIANT*>(value);
        // The output is treated as raw storage: a caller that passes a variant with content must
        // clear it first. It receives its own copy and has to clear that too.
        VariantInit(out);
        return VariantCopy(out, static_cast<const VARIANT*>(array->pvData) + at);
    }
    std::memcpy(value, static_cast<const BYTE*>(array->pvData) + at * array->cbElements, array->cbElements);
    return S_OK;
}

// Dimensions are numbered from 1, and these arrays have just one.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dimension, LONG* bound)
{
    if (!array || !bound || dimension != 1)
        return DISP_E_BADINDEX;
    *bound = array->lLbound;
    return S_OK;
}

// The bound is inclusive: three elements from 0 give 2. An empty array gives one less than its
// lower bound.
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dimension, LONG* bound)
{
    if (!array || !bound || dimension != 1)
        return DISP_E_BADINDEX;
    *bound = array->lLbound + static_cast<LONG>(array->cElements) - 1;
    return S_OK;
}

namespace base {

// Reads the number at the start and ignores what follows: "12.5 kg" gives 12.5. On failure value
// is not touched.
bool ParseLeadingReal(const wchar_t* text, double& value)
{
    if (!text)
        return false;
    while (std::iswspace(*text))
        ++text;
    long double parsed = 0;
    if (!ParseRealText(text, parsed, nullptr))
        return false;
    value = static_cast<double>(parsed);
    return true;
}

CString DecimalToText(const DECIMAL& value)
{
    Magnitude m = DecimalMagnitude(value);
    std::wstring digits;
    // A do loop, so that zero still yields one digit.
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    // Pads until a digit stands before the point: magnitude 5 with scale 2 becomes "005" and then
    // "0.05".
    while (digits.size() <= value.scale)
        digits.insert(digits.begin(), L'0');
    if (value.scale) {
        digits.insert(digits.size() - value.scale, 1, L'.');
        // Only done with a scale, so trailing zeros of whole numbers stay: 150 with scale 2 gives
        // "1.5", 100 with scale 0 gives "100".
        while (digits.back() == L'0')
            digits.pop_back();
        if (digits.back() == L'.')
            digits.pop_back();
    }
    // A negative zero is written as "0".
    if ((value.sign & DECIMAL_NEG) && digits != L"0")
        digits.insert(digits.begin(), L'-');
    return CString(digits.c_str());
}

// Reads sign, digits, one point and an exponent, with white space allowed around them. The value
// is set to zero first and keeps that when parsing fails.
bool TextToDecimal(const wchar_t* text, DECIMAL& value)
{
    value = DECIMAL();
    if (!text)
        return false;
    const wchar_t* p = text;
    while (std::iswspace(*p))
        ++p;
    DECIMAL d;
    if (*p == L'-' || *p == L'+')
        d.sign = (*p++ == L'-') ? DECIMAL_NEG : 0;
    Magnitude m = 0;
    int scale = 0, digits = 0;
    bool point = false;
    int exponent = 0;
    for (; *p; ++p) {
        if (*p == L'.' && !point) {
            point = true;
        } else if (std::iswdigit(*p)) {
            // One more digit could exceed 96 bits. Before the point that is an error, since
            // dropping a digit would change the size of the number; after it only precision is
            // lost.
            if (m > kDecimalMax / 10) {
                if (!point)
                    return false;  // too large
                continue;          // digits beyond the precision are dropped
            }
            m = m * 10 + static_cast<unsigned>(*p - L'0');
            ++digits;
            if (point)
                ++scale;
        } else if ((*p == L'e' || *p == L'E') && digits) {
            wchar_t* end = nullptr;
            exponent = static_cast<int>(std::wcstol(p + 1, &end, 10));
            p = end;
            break;
        } else {
            break;
        }
    }
    while (std::iswspace(*p))
        ++p;
    if (!digits || *p)
        return false;
    // The exponent is folded into the scale: "1.5e3" has m = 15 and scale 1 - 3 = -2, which the
    // loop turns into m = 1500 with scale 0.
    scale -= exponent;
    for (; scale < 0; ++scale) {
        if (m > kDecimalMax / 10)
            return false;
        m *= 10;
    }
    // A DECIMAL holds at most 28 decimal places; surplus ones are cut off, not rounded.
    for (; scale > 28; --scale)
        m /= 10;
    if (m > kDecimalMax)
        return false;
    d.scale = static_cast<BYTE>(scale);
    SetDecimalMagnitude(d, m);
    value = d;
    return true;
}

// Midnight is written as the date alone, which ParseDateText reads back as the same moment.
CString DateToText(DATE date)
{
    const COleDateTime value(date);
    CString text;
    if (value.GetHour() || value.GetMinute() || value.GetSecond())
        text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", value.GetYear(), value.GetMonth(), value.GetDay(),
                    value.GetHour(), value.GetMinute(), value.GetSecond());
    else
        text.Format(L"%04d-%02d-%02d", value.GetYear(), value.GetMonth(), value.GetDay());
    return text;
}

} // namespace base

_variant_t::_variant_t(const VARIANT& other)
{
    // VariantCopy clears its target, so this has to be a valid empty variant before the call.
    VariantInit(this);
    if (FAILED(VariantCopy(this, &other)))
        _com_issue_error(E_OUTOFMEMORY);
}

_variant_t::_variant_t(const _variant_t& other) : _variant_t(static_cast<const VARIANT&>(other)) {}

_variant_t::_variant_t(_variant_t&& other) noexcept : VARIANT(other)
{
    // Both objects refer to the same string or array after the member copy; emptying the source
    // without freeing leaves one owner.
    VariantInit(&other);
}

_variant_t::_variant_t(short value, VARTYPE type)
{
    VariantInit(this);
    // Any nonzero value is normalised to VARIANT_TRUE. Types other than VT_BOOL are ignored and
    // give VT_I2.
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = value;
    }
}

_variant_t::_variant_t(long value, VARTYPE type)
{
    VariantInit(this);
    if (type == VT_ERROR) {
        vt = VT_ERROR;
        scode = static_cast<HRESULT>(value);
    } else {
        vt = VT_I4;
        lVal = static_cast<LONG>(value);
    }
}

_variant_t::_variant_t(int value) : _variant_t(static_cast<long>(value)) {}

_variant_t::_variant_t(double value, VARTYPE type)
{
    VariantInit(this);
    vt = type == VT_DATE ? VT_DATE : VT_R8;
    dblVal = value;
}

_variant_t::_variant_t(bool value)
{
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(long long value)
{
    VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

_variant_t::_variant_t(const wchar_t* text)
{
    VariantInit(this);
    vt = VT_BSTR;
    // A null pointer becomes an empty string, so the variant is VT_BSTR either way.
    bstrVal = SysAllocString(text ? text : L"");
}

_variant_t::_variant_t(const _bstr_t& text)
{
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = text.copy();
    if (!bstrVal)
        bstrVal = SysAllocString(L"");
}

_variant_t::_variant_t(const CString& text) : _variant_t(text.GetString()) {}

_variant_t::_variant_t(const DECIMAL& value)
{
    VariantInit(this);
    vt = VT_DECIMAL;
    decVal = value;
}

_variant_t& _variant_t::operator=(const _variant_t& other)
{
    return *this = static_cast<const VARIANT&>(other);
}

_variant_t& _variant_t::operator=(_variant_t&& other) noexcept
{
    // Without this test, moving a variant onto itself would free its content and then keep the
    // dangling pointer.
    if (this != &other) {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = other;
        VariantInit(&other);
    }
    return *this;
}

_variant_t& _variant_t::operator=(const VARIANT& other)
{
    if (FAILED(VariantCopy(this, &other)))
        _com_issue_error(E_OUTOFMEMORY);
    return *this;
}

// Takes ownership of the array, which must not be the one already held, since that is destroyed
// first. elementType is not checked against the array's own type.
void _variant_t::AttachArray(SAFEARRAY* array, VARTYPE elementType)
{
    VariantClear(this);
    vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
    parray = array;
}

// Hands ownership to the caller, who must destroy the array. Returns null and changes nothing when
// no array is held.
SAFEARRAY* _variant_t::DetachArray()
{
    if (!(vt & VT_ARRAY))
        return nullptr;
    SAFEARRAY* array = parray;
    // Emptied without freeing, so that clearing this variant later does not touch the array.
    VariantInit(this);
    return array;
}

// Converts in place when source is null. On failure it raises the error and this variant keeps its
// old value.
void _variant_t::ChangeType(VARTYPE type, const _variant_t* source)
{
    const HRESULT hr = VariantChangeType(this, source ? source : this, 0, type);
    if (FAILED(hr))
        _com_issue_error(hr);
}

// One shared object marks an omitted optional argument; it is created on the first call, and
// callers get a reference to it.
const _variant_t& VariantMissing()
{
    static const _variant_t missing(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR);
    return missing;
}
