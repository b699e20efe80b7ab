#include "api/render2d/CineSchedule.h"

int CVCineSchedule::Start(int stepsPerSecond)
{
    m_start = std::chrono::steady_clock::now();
    m_steps = 0;
    m_period = stepsPerSecond > 0 ? 1000.0 / stepsPerSecond : 0.0;
    return stepsPerSecond > 0 ? 1000 / stepsPerSecond : 0;
}

bool CVCineSchedule::Due()
{
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double, std::milli>(now - m_start).count();
    // A tick up to a millisecond early takes its step: the timer's own lateness evens it out.
    if (elapsed + 1.0 < static_cast<double>(m_steps + 1) * m_period)
        return false;
    ++m_steps;
    // The timer's whole milliseconds fall behind the steps' times by a step every hundred or so
    // ticks, so a step comes up to a period late on its own: only a tick later than a step past
    // that is a slow frame. Restarting on less lost a period to a tick a millisecond late.
    if (elapsed > static_cast<double>(m_steps + 2) * m_period) {
        m_start = now;
        m_steps = 0;
    }
    return true;
}
