// The unit view's double clicks under its own tool state (the other calls open the same scope
// where they are defined).
#include "units3d/common/V3DUnitPaneStates.h"
#include "units3d/view/V3DUnitView.h"

int CV3DUnitView::DClick(unsigned int flags, CPoint point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (OfferAnnotationDoubleClick(flags, point) == 2)
        return 2;
    return CV3DView::DClick(flags, point);
}
