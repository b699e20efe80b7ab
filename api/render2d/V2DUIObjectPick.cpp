/*
 * Declines all input: hit tests, drags, wheel turns, double clicks and selection return 0 without
 * looking at their arguments, so no call here changes the object.
 */
#include "api/render2d/V2DUIObjectPick.h"

CV2DUIObjectPick::CV2DUIObjectPick() : CVUIComponent(0) {}

CV2DUIObjectPick::~CV2DUIObjectPick() = default;

int CV2DUIObjectPick::HitTest(POINT* point)
{
    (void)point;
    return 0;
}

int CV2DUIObjectPick::StartDragging(unsigned int flags, POINT* point)
{
    (void)flags;
    (void)point;
    return 0;
}

int CV2DUIObjectPick::Dragging(unsigned int flags, POINT* point)
{
    (void)flags;
    (void)point;
    return 0;
}

int CV2DUIObjectPick::EndDragging(unsigned int flags, POINT* point)
{
    (void)flags;
    (void)point;
    return 0;
}

int CV2DUIObjectPick::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)delta;
    (void)point;
    return 0;
}

int CV2DUIObjectPick::DClick(unsigned int flags, CPoint point)
{
    (void)flags;
    (void)point;
    return 0;
}

int CV2DUIObjectPick::Select(POINT* point)
{
    (void)point;
    return 0;
}

// The argument is not stored: m_enabled, which other components test before drawing, keeps its
// value whatever is passed.
int CV2DUIObjectPick::Enable(int enable)
{
    (void)enable;
    return 0;
}
