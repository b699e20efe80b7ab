// What a timer window calls on every tick, on the user-interface thread.
#pragma once

#include "base/Types.h"

class IVTimerObserver {
public:
    virtual ~IVTimerObserver() = default;
    virtual void TimerProc(UINT id) = 0;
};
