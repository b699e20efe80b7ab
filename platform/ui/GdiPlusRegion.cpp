/*
 * Builds outlines in a QPainterPath and combines areas for clipping and hit tests. A path's fill
 * rule, outline and all travel into a region built from it, as a copy, so later changes to the
 * path do not reach the region. A region's area is optional: no value means infinite, while a
 * value holding an empty path means no points at all. Each operation has to treat these two states
 * apart, because testing for a value does not test for emptiness.
 */
#include "ui/GdiPlusRegion.h"

#include "ui/detail/GdiPlusData.h"

namespace Gdiplus {

namespace gdiplus_region {

// A rectangle without area (as two disjoint rectangles intersect to) holds no point.
QPainterPath RectPath(const RectF& rect)
{
    QPainterPath path;
    if (rect.Width > 0 && rect.Height > 0)
        path.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return path;
}

} // namespace gdiplus_region

GraphicsPath::GraphicsPath(FillMode mode) : m_data(std::make_unique<detail::PathData>())
{
    m_data->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

GraphicsPath::~GraphicsPath() = default;

GraphicsPath* GraphicsPath::Clone() const
{
    // The mode given to the constructor does not matter here, because the fill rule is part of the
    // path copied next. The copy starts with status Ok, whatever this path last recorded.
    auto* copy = new GraphicsPath();
    copy->m_data->path = m_data->path;
    return copy;
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    m_data->path.addRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return m_status = Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    m_data->path.moveTo(x1, y1);
    m_data->path.lineTo(x2, y2);
    return m_status = Ok;
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    const QRectF r(rect.X, rect.Y, rect.Width, rect.Height);
    // Qt measures angles counter-clockwise with y up; GDI+ clockwise with y down.
    if (m_data->path.elementCount() == 0)
        m_data->path.arcMoveTo(r, -startAngle);
    // Both angles change sign, so a start of 0 with a sweep of 90 runs from the right edge to the
    // bottom one. On an empty path the move above puts the pen at the arc's start; otherwise arcTo
    // would draw a line to it from the origin.
    m_data->path.arcTo(r, -startAngle, -sweepAngle);
    return m_status = Ok;
}

Status GraphicsPath::AddEllipse(const RectF& rect)
{
    m_data->path.addEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    return m_status = Ok;
}

Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const RectF& layoutRect, const StringFormat* format)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones; the layout divides by a scale made from it.
    if (!text || !family || !family->IsAvailable() || !(emSize > 0))
        return m_status = InvalidParameter;
    const detail::LaidText laid = detail::LayoutText(
        text, length, QString::fromWCharArray(family->GetName().GetString()), style, emSize, layoutRect, format);
    m_data->path.addPath(detail::TextOutline(laid));
    return m_status = Ok;
}

Status GraphicsPath::CloseFigure()
{
    m_data->path.closeSubpath();
    return m_status = Ok;
}

Status GraphicsPath::Reset()
{
    // A fresh path also has the odd-even rule, so a path created with FillModeWinding is back to
    // alternate filling after this.
    m_data->path = QPainterPath();
    return m_status = Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const
{
    if (!bounds)
        return InvalidParameter;
    const QRectF b = m_data->path.boundingRect();
    *bounds = RectF(b.x(), b.y(), b.width(), b.height());
    return Ok;
}

Region::Region() : m_data(std::make_unique<detail::RegionData>()) {}

Region::Region(const RectF& rect) : m_data(std::make_unique<detail::RegionData>())
{
    m_data->area = gdiplus_region::RectPath(rect);
}

Region::Region(const GraphicsPath* path) : m_data(std::make_unique<detail::RegionData>())
{
    // A null path gives an empty region, not an infinite one.
    m_data->area = path ? path->Data().path : QPainterPath();
}

Region::~Region() = default;

Region* Region::Clone() const
{
    auto* copy = new Region();
    copy->m_data->area = m_data->area;
    return copy;
}

Status Region::MakeInfinite()
{
    m_data->area.reset();
    return m_status = Ok;
}

Status Region::MakeEmpty()
{
    m_data->area = QPainterPath();
    return m_status = Ok;
}

Status Region::Intersect(const RectF& rect)
{
    // Infinite is the neutral element: intersecting it with a rectangle leaves just the rectangle.
    // One without area makes the result empty.
    m_data->area =
        m_data->area ? m_data->area->intersected(gdiplus_region::RectPath(rect)) : gdiplus_region::RectPath(rect);
    return m_status = Ok;
}

Status Region::Intersect(const Region* region)
{
    if (!region)
        return m_status = InvalidParameter;
    // An infinite argument changes nothing, so only a region with an area is looked at.
    if (region->m_data->area)
        m_data->area = m_data->area ? m_data->area->intersected(*region->m_data->area) : *region->m_data->area;
    return m_status = Ok;
}

Status Region::Union(const RectF& rect)
{
    // An infinite region already holds the rectangle and must stay without a value.
    if (m_data->area)
        m_data->area = m_data->area->united(gdiplus_region::RectPath(rect));
    return m_status = Ok;
}

Status Region::Exclude(const RectF& rect)
{
    QPainterPath all;
    // Subtraction needs a real outline, so infinity is first replaced by a very large finite
    // rectangle. From then on IsInfinite is false, even if the excluded rectangle was empty.
    if (!m_data->area) {
        all.addRect(QRectF(detail::kInfiniteRegionOrigin, detail::kInfiniteRegionOrigin, detail::kInfiniteRegionSize,
                           detail::kInfiniteRegionSize));
        m_data->area = all;
    }
    m_data->area = m_data->area->subtracted(gdiplus_region::RectPath(rect));
    return m_status = Ok;
}

Status Region::Translate(REAL dx, REAL dy)
{
    // Moving an infinite region leaves it infinite.
    if (m_data->area)
        m_data->area->translate(dx, dy);
    return m_status = Ok;
}

Status Region::GetBounds(RectF* bounds, const Graphics*) const
{
    if (!bounds)
        return InvalidParameter;
    // Infinity is reported as the same large rectangle that Exclude starts from; use IsInfinite to
    // tell the cases apart.
    if (!m_data->area) {
        *bounds = RectF(detail::kInfiniteRegionOrigin, detail::kInfiniteRegionOrigin, detail::kInfiniteRegionSize,
                        detail::kInfiniteRegionSize);
        return Ok;
    }
    const QRectF b = m_data->area->boundingRect();
    *bounds = RectF(b.x(), b.y(), b.width(), b.height());
    return Ok;
}

bool Region::IsInfinite(const Graphics*) const
{
    return !m_data->area.has_value();
}

bool Region::IsEmpty(const Graphics*) const
{
    // Without a value the region is infinite, hence not empty.
    return m_data->area && m_data->area->isEmpty();
}

bool Region::IsVisible(REAL x, REAL y, const Graphics*) const
{
    return !m_data->area || m_data->area->contains(QPointF(x, y));
}

} // namespace Gdiplus
