// The dynamic scout navigation of a 2D view: while the preview window is on screen, dragging
// over a cell makes its image the scout lines' source, so that the other views follow it.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DUIDynamicScoutNavigation : public CVUIComponent {
public:
    CV2DUIDynamicScoutNavigation();
    CV2DUIDynamicScoutNavigation(const CV2DUIDynamicScoutNavigation& other);
    CV2DUIDynamicScoutNavigation& operator=(const CV2DUIDynamicScoutNavigation& other);
    ~CV2DUIDynamicScoutNavigation() override;

    // Always 0: the drag stays the other components'.
    int Dragging(unsigned int flags, POINT* point) override;
};
