// Shapes the tree tab and its caption draw.
#pragma once

#include "ui/Rect.h"
#include "ui/WinDef.h"

class CDC;

namespace xtreetab_draw {

// A rounded rectangle (corner r) with pen and brush, its part below the corner filled with
// fill, and its left, right and bottom edges drawn with the pen.
void RoundTop(CDC& dc, const CRect& rect, int r, COLORREF pen, COLORREF brush, COLORREF fill);
// A rounded rectangle with pen and brush.
void RoundBox(CDC& dc, const CRect& rect, int r, COLORREF pen, COLORREF brush);
// A vertical gradient from top to bottom colour.
void VerticalGradient(CDC& dc, const CRect& rect, COLORREF top, COLORREF bottom);
void Line(CDC& dc, int x0, int y0, int x1, int y1, COLORREF colour);

} // namespace xtreetab_draw
