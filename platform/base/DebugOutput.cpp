#include "base/DebugOutput.h"

#include "base/CString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex& OutputLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

bool IsDebugOutputEnabled()
{
    static const bool enabled = [] {
        const char* value = std::getenv("PELIDOR_DEBUG_OUTPUT");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

void OutputDebugStringA(LPCSTR text)
{
    if (!text || !IsDebugOutputEnabled())
        return;
    std::lock_guard<std::mutex> guard(OutputLock());
    std::fputs(text, stderr);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (!text || !IsDebugOutputEnabled())
        return;
    const CStringA narrow{CStringW(text)};
    std::lock_guard<std::mutex> guard(OutputLock());
    std::fputs(narrow.GetString(), stderr);
}
