// The scout lines of a 2D view: where the other views' planes cut this image.
#pragma once

#include "api/render2d/VUIComponent.h"

class CVUIScoutLine : public CVUIComponent {
public:
    CVUIScoutLine();
    ~CVUIScoutLine() override;
};
