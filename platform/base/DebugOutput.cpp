#include "base/DebugOutput.h"

#include "base/CString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex& OutputLock()
{
    static std::mutex lock;
    return lock;
}

// A debugger shows each message of the channel as one entry; standard error has only lines, so
// each message becomes one line of its own: its line breaks folded into spaces, the breaks and
// blanks that end it dropped (callers end their texts with a break or not, at will), and a
// message with nothing left in it written not at all.
std::string OneLine(const char* text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    const size_t end = line.find_last_not_of(" \t");
    if (end == std::string::npos)
        return {};
    line.erase(end + 1);
    line += '\n';
    return line;
}

void WriteMessage(const char* text)
{
    const std::string line = OneLine(text);
    if (line.empty())
        return;
    std::lock_guard<std::mutex> guard(OutputLock());
    std::fputs(line.c_str(), stderr);
}

} // namespace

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
    WriteMessage(text);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (!text || !IsDebugOutputEnabled())
        return;
    const CStringA narrow{CStringW(text)};
    WriteMessage(narrow.GetString());
}
