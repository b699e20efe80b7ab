// How the viewer's tooltips time themselves: they show after half a second and stay a second
// and a half.
#pragma once

#include "base/Types.h"

namespace viewer_tooltip {

constexpr UINT kShowMs = 500;
constexpr UINT kHideMs = 1500;

} // namespace viewer_tooltip
