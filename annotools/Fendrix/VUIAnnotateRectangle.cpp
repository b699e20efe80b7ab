/*
 * Supplies the rectangle's part of the protocol in CVUIAnnotateShape: hit testing, reshaping,
 * painting and its record. The placed corners are m_first and m_second; Reshape changes only the
 * dragged pair, which Paint shows as a ghost until the release calls CommitReshape. Corners can
 * cross while dragged, so painting and border tests go through Normalized.
 */
#include "Fendrix/VUIAnnotateRectangle.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"

#include <cmath>

CVUIAnnotateRectangle::CVUIAnnotateRectangle(CVUIAnnotateManager* manager, int id) : CVUIAnnotateBox(manager, id, 6) {}

std::unique_ptr<CVUIAnnotateShape> CVUIAnnotateRectangle::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateRectangle>(m_manager, id);
}

// Corners in the order first, (first x, second y), (second x, first y), second.
int CVUIAnnotateRectangle::ShapeHit(const POINT& p)
{
    const int h = static_cast<int>(10 * m_ratio);
    const POINT handles[4] = {m_first, {m_first.x, m_second.y}, {m_second.x, m_first.y}, m_second};
    // The parts pair with handles by index and must agree with Reshape: handles[1] is (first x,
    // second y) and gives kHandle3, which moves just those two coordinates.
    const int parts[4] = {kHandle0, kHandle3, kHandle0 + 1, kHandle0 + 2};
    // Corners are tested before the border, which runs through them; otherwise a press on a corner
    // would move the rectangle instead of reshaping it.
    for (int i = 0; i < 4; ++i)
        if (std::hypot(p.x - handles[i].x, p.y - handles[i].y) < h)
            return parts[i];
    const int e = h / 2;
    const CRect box = Normalized(m_first, m_second);
    const CRect outer(box.left - e, box.top - e, box.right + e, box.bottom + e);
    // With a ratio of 1, e is 5, so a left edge at 100 is hit from 95 to 104. A box narrower than
    // 10 has an empty inner rectangle, and its whole inside counts as border.
    const CRect inner(box.left + e, box.top + e, box.right - e, box.bottom - e);
    const CPoint point(p.x, p.y);
    return outer.PtInRect(point) && !inner.PtInRect(point) ? kOutline : kNone;
}

bool CVUIAnnotateRectangle::Reshape(const POINT& p)
{
    switch (m_hitPart) {
    case kHandle0:
        m_dragFirst = p;
        return true;
    case kHandle0 + 1:
        m_dragFirst.y = p.y;
        m_dragSecond.x = p.x;
        return true;
    case kHandle0 + 2:
        m_dragSecond = p;
        return true;
    case kHandle3:
        m_dragFirst.x = p.x;
        m_dragSecond.y = p.y;
        return true;
    default:
        return MoveByOutline(p);
    }
}

void CVUIAnnotateRectangle::Paint(CDC* dc)
{
    const CRect box = Normalized(m_first, m_second);
    shapepaint::Rectangle(dc, box.left, box.top, box.right, box.bottom, PenStyle(), PenWidth(), 1, PenColour(),
                          m_fill.noFill == 0, static_cast<COLORREF>(m_fill.colour));
    // The ghost is unfilled, so the placed rectangle stays visible beneath it.
    if (m_status == kSelected && DraggedDiffers()) {
        const CRect ghost = Normalized(m_dragFirst, m_dragSecond);
        shapepaint::Rectangle(dc, ghost.left, ghost.top, ghost.right, ghost.bottom, m_drawingPen.style,
                              static_cast<int>(m_drawingPen.width * m_ratio), 1,
                              static_cast<COLORREF>(m_drawingPen.colour), false, 0);
    }
}

void CVUIAnnotateRectangle::PaintHandles(CDC* dc)
{
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_first.x, m_first.y, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_first.x, m_second.y, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_second.x, m_first.y, 0));
    m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_second.x, m_second.y, 0));
}

ANNOTATE_BASIC* CVUIAnnotateRectangle::MakeShape()
{
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE();
    WriteCorners(shape->p);
    return shape;
}

bool CVUIAnnotateRectangle::ReadShape(const ANNOTATE_BASIC& record)
{
    // A record of another type is refused before any corner changes.
    const auto* shape = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_RECTANGLE*>(&record);
    if (shape == nullptr)
        return false;
    ReadCorners(shape->p);
    return true;
}
