#include "base/Sleep.h"

#include <sys/prctl.h>

#include <chrono>
#include <thread>

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetExactSleeps()
{
    // The smallest slack the kernel takes: 0 would restore the default.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
