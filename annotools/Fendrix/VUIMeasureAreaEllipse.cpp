/*
 * Fits an ellipse into the box that the rectangle base keeps and drags. The overrides here supply
 * what differs: the drawn curve, four side handles, the outline hit test, the pixel region and the
 * ellipse's area and perimeter. They share the base's corner boxes and hit code, so a drag on a
 * side handle is handled here and any other goes back to the rectangle.
 */
#include "Fendrix/VUIMeasureAreaEllipse.h"

#include "api/annotation/AnnotateRecords.h"
#include "api/render2d/VMeasureCalculator.h"
#include "ui/DC.h"
#include "ui/Rgn.h"

#include <algorithm>

CVUIMeasureAreaEllipse::CVUIMeasureAreaEllipse(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureAreaEllipse(manager, id, annotatekind::kAreaEllipse)
{
}

CVUIMeasureAreaEllipse::CVUIMeasureAreaEllipse(CVUIAnnotateManager* manager, int id, int kind)
    : CVUIMeasureAreaRectangle(manager, id, kind, 0)
{
}

std::unique_ptr<CVUIMeasureTool> CVUIMeasureAreaEllipse::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureAreaEllipse>(m_manager, id);
}

void CVUIMeasureAreaEllipse::DrawShape(CDC* dc, const CRect& box, int offset)
{
    const CRect outline = OutlineRect(box, offset);
    dc->Ellipse(outline.left, outline.top, outline.right, outline.bottom);
}

void CVUIMeasureAreaEllipse::Handles(int out[4][3]) const
{
    const CRect& c = m_corner;
    // The midpoints are whole pixels: sides at 10 and 21 give 15.
    const int mx = (c.left + c.right) / 2;
    const int my = (c.top + c.bottom) / 2;
    const int handles[4][3] = {{mx, c.top, kHitTop}, {mx, c.bottom, kHitBottom}, {c.left, my, kHitLeft},
                               {c.right, my, kHitRight}};
    std::copy(&handles[0][0], &handles[0][0] + 12, &out[0][0]);
}

// The outline is hit within a ring: the ellipse grown by t on each side minus the one shrunk by t.
// A box from 10 to 50 with t = 3 gives an outer ellipse from 7 to 53 and an inner one from 13 to
// 47.
bool CVUIMeasureAreaEllipse::OnOutline(int x, int y, int t) const
{
    // A side dragged past its opposite leaves the corners swapped, and adding t would then shrink
    // the box, so a normalised copy is used.
    CRect box = m_corner;
    box.NormalizeRect();
    CRgn outer;
    CRgn inner;
    CRgn band;
    outer.CreateEllipticRgn(box.left - t, box.top - t, box.right + t, box.bottom + t);
    inner.CreateEllipticRgn(box.left + t, box.top + t, box.right - t, box.bottom - t);
    // CombineRgn needs a destination region that already exists, hence the empty rectangle.
    band.CreateRectRgn(0, 0, 0, 0);
    band.CombineRgn(&outer, &inner, RGN_DIFF);
    return band.PtInRegion(x, y) != 0;
}

std::unique_ptr<CVROIRegion> CVUIMeasureAreaEllipse::PixelRegion(const CVROIStatistics::Box& /*box*/) const
{
    return std::make_unique<CVROIRegion>(CVROIRegion::Drawn(DrawnPixels(true)));
}

void CVUIMeasureAreaEllipse::MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image,
                                          CVVect4D corners[2], int flag, int& areaResult, int& lengthResult)
{
    areaResult = calculator.MeasureEllipseArea(relation, image, corners, &m_measuredArea, flag);
    lengthResult = calculator.MeasureEllipseLength(relation, image, corners, &m_measuredLength, flag);
}

bool CVUIMeasureAreaEllipse::RefusesRelease() const
{
    // A flat ellipse stays: it is refused later when it holds no image pixel.
    return m_corner.left == m_corner.right && m_corner.top == m_corner.bottom;
}

CPoint CVUIMeasureAreaEllipse::CreatedBoxAnchor(int r) const
{
    const CRect& c = m_corner;
    if (c.left == c.right || c.top == c.bottom)
        return CPoint(c.right + r, c.bottom + r);
    // The corners may be in either order: left 80 and right 30 with r = 5 put the anchor at x =
    // 85.
    return CPoint(std::max(c.left, c.right) + r, std::max(c.top, c.bottom) + r);
}

int CVUIMeasureAreaEllipse::EditDrag(const POINT& point)
{
    CRect& w = m_workCorner;
    switch (m_hitCode) {
    case kHitTop: w.top = point.y; break;
    case kHitLeft: w.left = point.x; break;
    case kHitBottom: w.bottom = point.y; break;
    case kHitRight: w.right = point.x; break;
    default:
        // Hit codes other than the four sides belong to the rectangle's own drag.
        return CVUIMeasureAreaRectangle::EditDrag(point);
    }
    m_press = CPoint(point.x, point.y);
    UpdateVolData();
    return 2;
}
