// The times of a cine's steps at a rate whose period is no whole number of milliseconds (30 a
// second is 33.33 ms): the timer runs at the whole milliseconds below the period, and a tick
// that comes before its step's time brings no step, so the steps keep to the rate itself.
#pragma once

#include "api/host/CorbantExport.h"

#include <chrono>

class CORBANT_EXPORT CVCineSchedule {
public:
    // The whole milliseconds of the timer for that many steps a second (0 for none), and the
    // schedule started from now.
    int Start(int stepsPerSecond);
    // Whether a tick now brings a step. Behind by more than two steps (a slow frame), the
    // schedule starts again from the tick rather than catching up for long.
    bool Due();

private:
    std::chrono::steady_clock::time_point m_start{};
    long long m_steps = 0;
    double m_period = 0.0;
};
