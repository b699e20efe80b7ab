// The dynamic scout navigation of a 2D view.
#pragma once

#include "api/render2d/VUIComponent.h"

class CV2DUIDynamicScoutNavigation : public CVUIComponent {
public:
    CV2DUIDynamicScoutNavigation();
    ~CV2DUIDynamicScoutNavigation() override;
};
