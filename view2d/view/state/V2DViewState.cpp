#include "view2d/view/state/V2DViewState.h"

#include "view2d/V2DView.h"

// Every part is a base of the whole view, and a view is only ever made as a whole one.
CV2DView& CV2DViewState::Self()
{
    return static_cast<CV2DView&>(*this);
}

const CV2DView& CV2DViewState::Self() const
{
    return static_cast<const CV2DView&>(*this);
}
