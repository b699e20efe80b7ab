/*
 * Draws the shared frames, lines and gradients straight onto the DC passed in, keeping no state
 * between calls.
 */
#include "Ylvane/XTreeTabDraw.h"

#include "Ylvane/XBrushDC.h"
#include "Ylvane/XPenDC.h"
#include "ui/DC.h"
#include "ui/Gradient.h"

namespace xtreetab_draw {

void Line(CDC& dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    CXPenDC pen(dc, colour, 1);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

void RoundBox(CDC& dc, const CRect& rect, int r, COLORREF pen, COLORREF brush)
{
    CXPenDC p(dc, pen, 1);
    CXBrushDC b(dc, brush);
    dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, r, r);
}

void RoundTop(CDC& dc, const CRect& rect, int r, COLORREF pen, COLORREF brush, COLORREF fill)
{
    RoundBox(dc, rect, r, pen, brush);
    // RoundRect rounds all four corners, so this fill helps square off the lower two. With r 8 and
    // height 30 it covers rows 8 to 28 and leaves row 29 to the bottom line.
    if (rect.Height() > r)
        dc.FillSolidRect(rect.left + 1, rect.top + r, rect.Width() - 2, rect.Height() - r - 1, fill);
    Line(dc, rect.left, rect.top + r / 2, rect.left, rect.bottom - 1, pen);
    Line(dc, rect.right - 1, rect.top + r / 2, rect.right - 1, rect.bottom - 1, pen);
    Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, pen);
}

void VerticalGradient(CDC& dc, const CRect& rect, COLORREF top, COLORREF bottom)
{
    // GradientFill takes 16-bit channels, so each byte moves to the high half: 0x80 becomes
    // 0x8000.
    TRIVERTEX v[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
    };
    const GRADIENT_RECT mesh{0, 1};
    ::GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

} // namespace xtreetab_draw
