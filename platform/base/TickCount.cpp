/*
 * Reads the steady clock in milliseconds; the 32-bit count is the low half of the 64-bit one.
 */
#include "base/TickCount.h"

#include <chrono>

ULONGLONG GetTickCount64()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(GetTickCount64());
}
