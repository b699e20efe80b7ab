// Records hold dozens of short plain numbers: these are read here, and only what the fast form
// does not cover (white space, exponents, hexadecimal, long or odd forms) goes to the C
// library, which gives the same value for every form read here.
#include "api/framework/NumberText.h"

#include <cwchar>

namespace numbertext {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Past a leading sign; negative tells which.
const wchar_t* PastSign(const wchar_t* text, bool& negative)
{
    negative = *text == L'-';
    return negative || *text == L'+' ? text + 1 : text;
}

} // namespace numbertext

namespace corbant {

int ToInt(const wchar_t* text)
{
    bool negative = false;
    const wchar_t* at = numbertext::PastSign(text, negative);
    long long value = 0;
    int digits = 0;
    // 18 digits cannot overflow; more go to the C library, which saturates.
    for (; numbertext::IsDigit(*at) && digits < 18; ++at, ++digits)
        value = value * 10 + (*at - L'0');
    if (digits == 0 || numbertext::IsDigit(*at))
        return static_cast<int>(std::wcstol(text, nullptr, 10));
    return static_cast<int>(negative ? -value : value);
}

int ToInt(const CString& text)
{
    return ToInt(text.GetString());
}

// A decimal of at most 15 digits is exact as a mantissa and its scale is an exact power of
// ten, so one division rounds it as the C library does.
double ToDouble(const wchar_t* text)
{
    static constexpr double kScale[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    const wchar_t* at = numbertext::PastSign(text, negative);
    long long mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (;; ++at) {
        if (numbertext::IsDigit(*at) && digits < 15) {
            mantissa = mantissa * 10 + (*at - L'0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (*at == L'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const wchar_t next = *at;
    if (digits == 0 || numbertext::IsDigit(next) || next == L'.' || numbertext::IsLetter(next))
        return std::wcstod(text, nullptr);
    const double value = static_cast<double>(mantissa) / kScale[decimals];
    return negative ? -value : value;
}

double ToDouble(const CString& text)
{
    return ToDouble(text.GetString());
}

} // namespace corbant
