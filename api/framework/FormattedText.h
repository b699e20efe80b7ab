#pragma once

#include "base/CString.h"

#include <cstdarg>

// A printf-style text as a CString, for the parameters' XML element texts.
inline CString FormattedText(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}
