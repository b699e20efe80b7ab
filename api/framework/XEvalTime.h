// Elapsed-time meter in seconds; safe to use from any thread.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstdint>

class CORBANT_EXPORT CXEvalTime {
public:
    CXEvalTime();
    void RestartTimer();
    // Seconds since the start; a non-zero restart then starts anew from now.
    double GetElapsedTime(int restart);

private:
    std::int64_t m_start;
};
