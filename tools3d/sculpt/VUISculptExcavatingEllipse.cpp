/*
 * Gives the shared excavating shape a circular footprint: hit test, outline and sample filter work
 * from the base's centre and size, while the base does the dragging and cutting.
 */
#include "sculpt/VUISculptExcavatingEllipse.h"

#include "ui/DC.h"
#include "ui/Rgn.h"

#include <cmath>

CVUISculptExcavatingEllipse::CVUISculptExcavatingEllipse(CVView* view)
    : CVUISculptExcavatingShape(view, kAttribute, sculpt::kCursorCircle)
{
    Show(0);
    Reset();
}

CVUISculptExcavatingEllipse::~CVUISculptExcavatingEllipse() = default;

int CVUISculptExcavatingEllipse::HitTest(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    const CPoint centre = GetCentre();
    return std::hypot(double(point->x - centre.x), double(point->y - centre.y)) < GetSize() ? 1 : 0;
}

int CVUISculptExcavatingEllipse::DrawEllipse(CDC* dc)
{
    const CRect box = Box();
    dc->Ellipse(box.left, box.top, box.right, box.bottom);
    return 2;
}

int CVUISculptExcavatingEllipse::DrawShape(CDC* dc, const CRect&) { return DrawEllipse(dc); }

bool CVUISculptExcavatingEllipse::Samples(const CRgn* shape, double x, double y) const
{
    // The base walks the bounding square, so this test trims its corners; adding 0.5 rounds to the
    // nearest pixel, 10.6 to 11.
    return shape != nullptr && shape->PtInRegion(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
}
