/*
 * Gives the shared excavating shape a square footprint: hit test and outline use the base's
 * bounding box, and as every sample in it is accepted, no region is built.
 */
#include "sculpt/VUISculptExcavatingRectangle.h"

#include "ui/DC.h"

CVUISculptExcavatingRectangle::CVUISculptExcavatingRectangle(CVView* view)
    : CVUISculptExcavatingShape(view, kAttribute, sculpt::kCursorSquare)
{
    Show(0);
    Reset();
}

CVUISculptExcavatingRectangle::~CVUISculptExcavatingRectangle() = default;

int CVUISculptExcavatingRectangle::HitTest(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    const CRect box = Box();
    // With the centre at 100 and size 10, x hits from 90 to 109.
    return point->x >= box.left && point->x < box.right && point->y >= box.top && point->y < box.bottom ? 1 : 0;
}

int CVUISculptExcavatingRectangle::DrawRect(CDC* dc)
{
    const CRect box = Box();
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    return 2;
}

int CVUISculptExcavatingRectangle::DrawShape(CDC* dc, const CRect&) { return DrawRect(dc); }
