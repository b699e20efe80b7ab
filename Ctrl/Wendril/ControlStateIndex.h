// The drawing state of a control's state word (bits 4 to 7: 0 normal, 16 hover, 32 pressed,
// 64 disabled) as the column of its image strips and the slot of its font set.
#pragma once

#include "base/Types.h"

namespace wendril {

constexpr UINT kStateNormal = 0;
constexpr UINT kStateHover = 16;
constexpr UINT kStatePressed = 32;
constexpr UINT kStateDisabled = 64;
constexpr UINT kStateMask = 0xF0;

// Any other value draws as normal.
constexpr int StateIndex(UINT stateWord)
{
    switch (stateWord & kStateMask) {
    case kStateHover: return 1;
    case kStatePressed: return 2;
    case kStateDisabled: return 3;
    default: return 0;
    }
}

} // namespace wendril
