/*
 * Sends formatted trace text to the debugger when debug output is enabled.
 */
#include "Marnoc/WLTrace.h"

#include "base/CString.h"
#include "base/DebugOutput.h"

#include <cstdarg>

void WLTrace(const wchar_t* format, ...)
{
    // Tested before formatting, so a disabled trace costs little.
    if (format == nullptr || !IsDebugOutputEnabled())
        return;
    va_list args;
    va_start(args, format);
    std::wstring text = base::FormatWindows(format, args);
    va_end(args);
    constexpr size_t kLimit = 1023;
    if (text.size() > kLimit)
        text.resize(kLimit);
    OutputDebugStringW(text.c_str());
}
