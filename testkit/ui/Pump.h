// The waits of tests whose thread runs windows: its messages are pumped while it waits. Above
// the rest of the test kit, on the window layer.
#pragma once

#include "testkit/TestKit.h"
#include "ui/User.h"

#include <thread>

namespace testkit {

// Pumps until the state holds; false when it still does not after the bound.
inline bool PumpUntil(const std::function<bool()>& state, std::chrono::milliseconds bound = std::chrono::seconds(60))
{
    return WaitUntil(
        [&] {
            AfxPumpPendingMessages();
            return state();
        },
        bound);
}

// Pumps for that long and once more after it, so whatever was posted or fell due meanwhile has
// been handled however late the machine let this thread run; `also` runs with every pump (an
// area's queued work).
inline void PumpFor(std::chrono::milliseconds time, const std::function<void()>& also = {})
{
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        const bool last = std::chrono::steady_clock::now() >= end;
        AfxPumpPendingMessages();
        if (also)
            also();
        if (last)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace testkit
