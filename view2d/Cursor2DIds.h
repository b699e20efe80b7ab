// Ids of the mouse cursors among the 2D view plug-in's resources.
#pragma once

#include "base/Types.h"

namespace plimsor {

constexpr UINT kCursor2DAutoScroll = 30192; // the auto-scroll tool's cursor

} // namespace plimsor
