// Numbers as the report file writes them: a point for the decimals in every locale (not exported).
#pragma once

#include "base/CString.h"

#include <charconv>

namespace draskennumbers {

// As "%.<decimals>f" in the C locale.
inline CString Fixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? CString(std::string(buffer, result.ptr).c_str()) : CString(L"0");
}

inline CString Integer(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

}  // namespace draskennumbers
