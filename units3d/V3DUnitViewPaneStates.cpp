// The unit view's keys and double clicks under its own tool state (the other calls open the
// same scope where they are defined).
#include "units3d/V3DUnitPaneStates.h"
#include "units3d/V3DUnitView.h"

int CV3DUnitView::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    return CV3DView::KeyDown(key, repeat, flags, point);
}

int CV3DUnitView::DClick(unsigned int flags, CPoint point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    return CV3DView::DClick(flags, point);
}
