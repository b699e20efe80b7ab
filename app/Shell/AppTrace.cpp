/*
 * Sends formatted traces to the debugger output, with the log level choosing which of two
 * functions speaks. At level 10 only ZeltoTraceForSpeed writes, at other levels only ZeltoTrace.
 * Both return before formatting when debug output is off, and otherwise pass their arguments to
 * Write.
 */
#include "Shell/AppTrace.h"

#include "Shell/HostGlobals.h"
#include "api/host/IXLogManager.h"
#include "base/CString.h"
#include "base/DebugOutput.h"

#include <cstdarg>

namespace app_trace {

constexpr int kSpeedLevel = 10;
constexpr size_t kLimit = 259;

int LogLevel()
{
    auto* log = static_cast<IXLogManager*>(GetHostGlobalObjectFn(corbant::kGlobalLogManager));
    // Without a log manager, level 2 keeps ordinary traces on and speed traces off.
    return log != nullptr ? log->GetLogLevel() : 2;
}

void Write(LPCWSTR format, va_list args)
{
    std::wstring text = base::FormatWindows(format, args);
    if (text.size() > kLimit)
        text.resize(kLimit);
    OutputDebugStringW(text.c_str());
}

} // namespace app_trace

void ZeltoTrace(LPCWSTR format, ...)
{
    if (format == nullptr || !IsDebugOutputEnabled() || app_trace::LogLevel() == app_trace::kSpeedLevel)
        return;
    va_list args;
    va_start(args, format);
    app_trace::Write(format, args);
    va_end(args);
}

void ZeltoTraceForSpeed(LPCWSTR format, ...)
{
    if (format == nullptr || !IsDebugOutputEnabled() || app_trace::LogLevel() != app_trace::kSpeedLevel)
        return;
    va_list args;
    va_start(args, format);
    app_trace::Write(format, args);
    va_end(args);
}
