/*
 * Measures seconds as the difference of two steady-clock tick counts divided by the ticks per
 * second, so adjusting the system time does not disturb a measurement.
 */
#include "api/framework/XEvalTime.h"

#include <chrono>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// The counter frequency, read once per process.
double CounterFrequency()
{
    static std::once_flag once;
    static double frequency = 0.0;
    std::call_once(once, [] {
        // Inverts the tick period: a period of 1/1000000000 gives 1e9, and 2500000 ticks then come
        // to 0.0025 seconds.
        frequency = static_cast<double>(Clock::period::den) / static_cast<double>(Clock::period::num);
    });
    return frequency;
}

std::int64_t Now()
{
    return static_cast<std::int64_t>(Clock::now().time_since_epoch().count());
}

} // namespace

CXEvalTime::CXEvalTime()
{
    CounterFrequency();
    m_start = Now();
}

void CXEvalTime::RestartTimer()
{
    m_start = Now();
}

double CXEvalTime::GetElapsedTime(int restart)
{
    // One reading serves as both the end and the new start, so no time is lost between successive
    // intervals.
    const std::int64_t now = Now();
    const double seconds = static_cast<double>(now - m_start) / CounterFrequency();
    if (restart != 0)
        m_start = now;
    return seconds;
}
