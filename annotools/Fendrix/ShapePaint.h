// Paint helpers of the drawn shapes: the black shadow pass one pixel right and down, then the
// coloured pass, each with its own pen and brush scoped to the call.
#pragma once

#include "ui/DC.h"

#include <functional>

namespace shapepaint {

// Draws with a pen (and a solid brush when fill is set, else the hollow brush), restoring both.
void WithPen(CDC* dc, int style, int width, COLORREF colour, bool fill, COLORREF fillColour,
             const std::function<void()>& draw);
// A circle or ellipse box outline, shadow then colour.
void Ellipse(CDC* dc, int left, int top, int right, int bottom, int style, int width, int shadowWidth,
             COLORREF colour, bool fill, COLORREF fillColour);
void Rectangle(CDC* dc, int left, int top, int right, int bottom, int style, int width, int shadowWidth,
               COLORREF colour, bool fill, COLORREF fillColour);

} // namespace shapepaint
