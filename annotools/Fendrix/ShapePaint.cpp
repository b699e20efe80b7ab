/*
 * Outlines are drawn twice, black and offset first, then in colour on top, so they stay visible on
 * any image. Both shape functions go through WithPen, which sets up the GDI state, runs the
 * drawing callback and puts the state back.
 */
#include "Fendrix/ShapePaint.h"

#include "ui/GdiConst.h"
#include "ui/Brush.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace shapepaint {

void WithPen(CDC* dc, int style, int width, COLORREF colour, bool fill, COLORREF fillColour,
             const std::function<void()>& draw)
{
    // A width of 0 or less is raised to 1. Pen and brush are declared before their scopes, so they
    // are deselected before they are deleted.
    CPen pen(style, std::max(1, width), colour);
    CBrush brush(fillColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), fill ? brush.GetSafeHandle() : ::GetStockObject(HOLLOW_BRUSH));
    // Keeps the gaps of a dotted pen see-through.
    const int mode = dc->SetBkMode(TRANSPARENT);
    draw();
    dc->SetBkMode(mode);
}

void Ellipse(CDC* dc, int left, int top, int right, int bottom, int style, int width, int shadowWidth,
             COLORREF colour, bool fill, COLORREF fillColour)
{
    // The shadow is never filled, or it would blacken the image inside.
    WithPen(dc, style, shadowWidth, RGB(0, 0, 0), false, 0, [&] { dc->Ellipse(left + 1, top + 1, right + 1, bottom + 1); });
    WithPen(dc, style, width, colour, fill, fillColour, [&] { dc->Ellipse(left, top, right, bottom); });
}

void Rectangle(CDC* dc, int left, int top, int right, int bottom, int style, int width, int shadowWidth,
               COLORREF colour, bool fill, COLORREF fillColour)
{
    WithPen(dc, style, shadowWidth, RGB(0, 0, 0), false, 0,
            [&] { dc->Rectangle(left + 1, top + 1, right + 1, bottom + 1); });
    WithPen(dc, style, width, colour, fill, fillColour, [&] { dc->Rectangle(left, top, right, bottom); });
}

} // namespace shapepaint
