// Window messages that a viewer frame answers from the views and the layout manager.
#pragma once

namespace corbant {
// The word parameter is the view's window, whose data layout the layout manager applies.
constexpr unsigned kFrameLayoutMessage = 10434;
// The word parameter is one of the frame's toolbar actions; the long parameter a text or null.
constexpr unsigned kFrameToolbarMessage = 10435;
} // namespace corbant
