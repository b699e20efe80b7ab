/*
 * Converts between numbers and text without the process locale, and clamps to the int range
 * instead of overflowing.
 */
#include "mfer/MferText.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace quorra {

CString TrimmedFixed(double value)
{
    // The longest finite double needs 309 digits, a sign, a point and 9 decimals, which fits. 2.5
    // becomes 2.500000000 and then 2.5; 3 loses its zeros and then its point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 9);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

int TruncatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The range is tested before the cast because casting a double outside it to int is undefined.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int LeadingInt(const CString& text)
{
    const wchar_t* at = text.GetString();
    while (*at == L' ')
        ++at;
    bool negative = false;
    if (*at == L'-' || *at == L'+')
        negative = *at++ == L'-';
    long long value = 0;
    // Stopping at INT_MAX keeps the long long from overflowing however many digits follow. The
    // clamp comes before the sign, so -9999999999 gives -2147483647.
    while (*at >= L'0' && *at <= L'9' && value < INT_MAX)
        value = value * 10 + (*at++ - L'0');
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

} // namespace quorra
