// The wait of tests whose thread runs windows: its messages are pumped while it waits.
#pragma once

#include "testkit/TestKit.h"
#include "ui/User.h"

namespace testkit {

inline bool PumpUntil(const std::function<bool()>& state, std::chrono::milliseconds bound = std::chrono::seconds(60))
{
    return WaitUntil(
        [&] {
            AfxPumpPendingMessages();
            return state();
        },
        bound);
}

} // namespace testkit
